/*
 * Keeps seven skin slots, each with a file path, a size setting and a loaded c_Skin, and picks
 * which skin is current. Use loads a slot only when it has no image yet, and on failure falls back
 * to the skin already current or to the built-in one. Select and ReleaseImage share kept_, so a
 * slot image that is replaced while it is shown stays alive until another skin is selected. The
 * cell-size commands change size_ in place and write the resulting setting back to the player's
 * options. UseDroppedFile, NextSkin and SaveSkin route files through slot 7 and record them in the
 * settings store.
 */
#include "ui/skin_slots.h"

#include "input/option_reader.h"
#include "input/options.h"
#include "input/settings_store.h"
#include "storage/utf8_path.h"
#include "ui/skin.h"

#include <algorithm>
#include <system_error>

namespace {

bool ValidSlot(int32_t slot) {
    return slot >= 1 && slot <= SKIN_SLOTS;
}

} // namespace

// The sum is taken in 64 bits, so a large position or step cannot overflow. Any move past the end
// lands on 0 and any move before the start lands on count - 1, whatever the size of the step. For
// count 4: position 2 with step 5 gives 0, position 0 with step -1 gives 3, and position -1 with
// step 1 gives 0.
int32_t NextSkinPosition(int32_t position, int32_t step, int32_t count) {
    if (count <= 0) {
        return -1;
    }
    const int64_t moved = int64_t{position} + (step == 0 ? 1 : step);
    if (moved >= count) {
        return 0;
    }
    return moved < 0 ? count - 1 : static_cast<int32_t>(moved);
}

std::vector<std::filesystem::path> ListSkinFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // An error while opening the folder gives an empty list. An error while stepping through it
    // ends the loop and keeps what was gathered so far.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // A separate error code means an entry whose type cannot be read is skipped without
        // stopping the listing.
        std::error_code typeError;
        if (entry->is_regular_file(typeError)) {
            files.push_back(entry->path());
        }
    }
    // Sorting by path gives NextSkin a fixed order, because directory order is not specified.
    std::sort(files.begin(), files.end());
    return files;
}

std::string SkinFileSettingName(int32_t slot) {
    // Slots 1..7 map onto consecutive string options starting at soSkinFname1. A slot outside that
    // range, or an option without a name, gives an empty name.
    const TrovaskOptions::r_StrOption* option =
        ValidSlot(slot) ? TrovaskOptions::StrOptionInfo(TrovaskOptions::soSkinFname1 + slot - 1)
                        : nullptr;
    return option != nullptr && option->name != nullptr ? option->name : "";
}

int32_t SizeSettingOption(int32_t slot) {
    // Slot 1 maps to ioResizableF3 and slot 7 to ioResizableF3 + 6. Any other number gives ioNone.
    return ValidSlot(slot) ? TrovaskOptions::ioResizableF3 + slot - 1 : TrovaskOptions::ioNone;
}

c_SkinSlots::c_SkinSlots(std::filesystem::path programFolder)
    : programFolder_(std::move(programFolder)) {}

c_SkinSlots::~c_SkinSlots() = default;

c_SkinSlots::r_Slot* c_SkinSlots::SlotAt(int32_t slot) {
    // Slot numbers are 1-based and the array is 0-based, hence the - 1.
    return ValidSlot(slot) ? &slots_[static_cast<size_t>(slot - 1)] : nullptr;
}

const c_SkinSlots::r_Slot* c_SkinSlots::SlotAt(int32_t slot) const {
    return ValidSlot(slot) ? &slots_[static_cast<size_t>(slot - 1)] : nullptr;
}

void c_SkinSlots::SetSlotFile(int32_t slot, std::string path) {
    r_Slot* entry = SlotAt(slot);
    if (entry == nullptr) {
        return;
    }
    entry->file = std::move(path);
    // The path is stored before the image is released, so the next Use loads the new file. If the
    // old image is current, it moves into kept_ instead of being destroyed.
    ReleaseImage(*entry);
}

const std::string& c_SkinSlots::SlotFile(int32_t slot) const {
    // The function-local static gives a lasting empty string to return by reference for an invalid
    // slot.
    static const std::string none;
    const r_Slot* entry = SlotAt(slot);
    return entry != nullptr ? entry->file : none;
}

void c_SkinSlots::SetSizeSetting(int32_t slot, int32_t setting) {
    if (r_Slot* entry = SlotAt(slot)) {
        entry->sizeSetting = setting;
    }
}

int32_t c_SkinSlots::SizeSetting(int32_t slot) const {
    const r_Slot* entry = SlotAt(slot);
    return entry != nullptr ? entry->sizeSetting : DEFAULT_SIZE_SETTING;
}

void c_SkinSlots::ReadSizeSettings(c_OptionReader& options) {
    for (int32_t slot = 1; slot <= SKIN_SLOTS; ++slot) {
        SetSizeSetting(slot, options.readOption(
                                 static_cast<TrovaskOptions::IntOptions>(SizeSettingOption(slot))));
    }
}

void c_SkinSlots::Use(int32_t slot) {
    // The previous skin is captured before anything changes, so a failed load can keep its size
    // state.
    c_Skin* previous = current_;
    // The slot number is set only on success, so a failed or invalid slot reports the built-in
    // slot even while an earlier skin stays shown.
    currentSlot_ = BUILTIN_SKIN_SLOT;
    if (r_Slot* entry = SlotAt(slot)) {
        // An image that is already loaded is reused. Otherwise the file is loaded now, and an
        // empty file name counts as a failure.
        if (entry->skin || LoadSlot(*entry)) {
            Select(entry->skin.get());
            currentSlot_ = slot;
            // The slot's stored setting is turned into a size state for this skin's own size and
            // for whether it can be resized.
            size_ =
                SizeStateForSetting(entry->sizeSetting, current_->OwnSize(), current_->Resizable());
            return;
        }
        // current_ keeps pointing at the old skin; only size_ is recomputed, without a slot
        // setting.
        if (previous != nullptr) {
            size_ = SizeStateWithoutSlot(previous->OwnSize(), previous->Resizable(), false);
            return;
        }
    }
    // This point is reached for a number outside 1..7, and for a failed load when no skin was
    // current.
    UseBuiltIn();
}

c_Skin& c_SkinSlots::CurrentSkin() {
    // The built-in skin is selected lazily, so callers get a skin even before any Use.
    if (current_ == nullptr) {
        UseBuiltIn();
    }
    return *current_;
}

const c_TileSheet& c_SkinSlots::CurrentSheet() {
    c_Skin& skin = CurrentSkin();
    // The net being off takes priority; dottedNet_ only chooses between dots and lines when the
    // net is on.
    const E_NET net = !net_ ? E_NET::off : dottedNet_ ? E_NET::dots : E_NET::lines;
    return skin.Sheet(size_.cellSize, size_.sharp, net);
}

bool c_SkinSlots::Zoom(int32_t delta, c_OptionReader& options, bool globalSkinKey) {
    // The setting is stored only when ZoomCellSize reports that it changed size_.
    if (!ZoomCellSize(size_, delta)) {
        return false;
    }
    StoreSizeSetting(options, globalSkinKey);
    return true;
}

bool c_SkinSlots::ToggleFit(c_OptionReader& options, bool globalSkinKey) {
    // The leading :: calls the free function, not this member of the same name.
    if (!::ToggleFit(size_)) {
        return false;
    }
    StoreSizeSetting(options, globalSkinKey);
    return true;
}

bool c_SkinSlots::ToggleSharp(c_OptionReader& options, bool globalSkinKey) {
    if (!::ToggleSharp(size_)) {
        return false;
    }
    StoreSizeSetting(options, globalSkinKey);
    return true;
}

bool c_SkinSlots::Fit(const r_FitRequest& request) {
    // The cell size is fitted only in fit mode and on a resizable skin. The result is true only
    // when the computed size differs from the current one.
    if (!size_.fit || !size_.resizable) {
        return false;
    }
    const int32_t size = FitCellSize(size_.cellSize, request);
    if (size == size_.cellSize) {
        return false;
    }
    size_.cellSize = size;
    return true;
}

bool c_SkinSlots::UseDroppedFile(std::string path, bool globalSkinKey, c_SettingsStore& store,
                                 c_OptionReader& options) {
    // The path is made absolute against the program folder first, so the stored setting does not
    // depend on the current directory.
    const std::string absolute = Utf8FromPath(AbsoluteFile(path));
    SetSlotFile(DROPPED_SKIN_SLOT, absolute);
    // Without the global key, the dropped slot is reset to the default setting, both in memory and
    // in the player's options, before it is used.
    if (!globalSkinKey) {
        SetSizeSetting(DROPPED_SKIN_SLOT, DEFAULT_SIZE_SETTING);
        options.writeOption(
            static_cast<TrovaskOptions::IntOptions>(SizeSettingOption(DROPPED_SKIN_SLOT)),
            DEFAULT_SIZE_SETTING);
    }
    Use(DROPPED_SKIN_SLOT);
    // Use may fall back to another skin; the file name is stored only when slot 7 really became
    // current.
    if (currentSlot_ != DROPPED_SKIN_SLOT) {
        return false;
    }
    store.writeString(SkinFileSettingName(DROPPED_SKIN_SLOT), absolute);
    return true;
}

bool c_SkinSlots::NextSkin(int32_t step, bool globalSkinKey, c_SettingsStore& store,
                           c_OptionReader& options) {
    // A folder found empty is looked at again next time, so that skins added meanwhile count.
    if (!skinFolder_ || skinFolder_->empty()) {
        skinFolder_ = ListSkinFolder(programFolder_ / PathFromUtf8(SKIN_FOLDER));
    }
    const auto count = static_cast<int32_t>(skinFolder_->size());
    if (count == 0) {
        return false;
    }
    // An index set earlier with SetNextSkinIndex may lie beyond a list that has since shrunk; it
    // wraps to 0 here.
    nextSkinIndex_ = NextSkinPosition(nextSkinIndex_, step, count);
    return UseDroppedFile(Utf8FromPath((*skinFolder_)[static_cast<size_t>(nextSkinIndex_)]),
                          globalSkinKey, store, options);
}

bool c_SkinSlots::SaveSkin(int32_t slot, c_SettingsStore& store, c_OptionReader& options) {
    // A skin can be saved only while it is shown from slot 7, and only into slots 1..6.
    if (currentSlot_ != DROPPED_SKIN_SLOT || !ValidSlot(slot) || slot == DROPPED_SKIN_SLOT) {
        return false;
    }
    const std::string file = Utf8FromPath(AbsoluteFile(SlotFile(DROPPED_SKIN_SLOT)));
    SetSlotFile(slot, file);
    store.writeString(SkinFileSettingName(slot), file);
    options.writeOption(static_cast<TrovaskOptions::StrOptions>(slot), file);
    return true;
}

std::filesystem::path c_SkinSlots::AbsoluteFile(std::string_view file) const {
    const std::filesystem::path path = PathFromUtf8(file);
    // Absolute paths pass through unchanged; relative ones are joined to the program folder.
    return path.is_relative() ? programFolder_ / path : path;
}

bool c_SkinSlots::LoadSlot(r_Slot& slot) {
    if (slot.file.empty()) {
        return false;
    }
    // The result replaces the slot's image and is null when loading fails.
    slot.skin = c_Skin::FromFile(AbsoluteFile(slot.file));
    return slot.skin != nullptr;
}

// The current skin may be a slot's image that is being released; it is kept until another skin
// becomes current.
void c_SkinSlots::ReleaseImage(r_Slot& slot) {
    // Moving the current image into kept_ keeps current_ valid; the reset then empties the slot in
    // both cases.
    if (slot.skin && slot.skin.get() == current_) {
        kept_ = std::move(slot.skin);
    }
    slot.skin.reset();
}

void c_SkinSlots::Select(c_Skin* skin) {
    current_ = skin;
    // Once a different skin is current, nothing points at the kept image any more, so it is
    // destroyed.
    if (kept_ && kept_.get() != current_) {
        kept_.reset();
    }
}

void c_SkinSlots::UseBuiltIn() {
    if (!builtIn_) {
        builtIn_ = c_Skin::BuiltIn();
    }
    Select(builtIn_.get());
    currentSlot_ = BUILTIN_SKIN_SLOT;
    // The true argument marks the built-in fallback, unlike the failed-load path in Use, which
    // passes false.
    size_ = SizeStateWithoutSlot(current_->OwnSize(), current_->Resizable(), true);
}

void c_SkinSlots::StoreSizeSetting(c_OptionReader& options, bool globalSkinKey) {
    // Nothing is stored while slot 0 is current, because the built-in skin has no size setting.
    if (!ValidSlot(currentSlot_)) {
        return;
    }
    const int32_t setting = SizeSettingOf(size_);
    for (int32_t slot = 1; slot <= SKIN_SLOTS; ++slot) {
        // With the global key every slot receives the same setting; zooming while slot 3 is shown
        // rewrites the options of all seven slots. Without it, only the current slot's option is
        // written.
        if (globalSkinKey || slot == currentSlot_) {
            SetSizeSetting(slot, setting);
            options.writeOption(static_cast<TrovaskOptions::IntOptions>(SizeSettingOption(slot)),
                                setting);
        }
    }
}
