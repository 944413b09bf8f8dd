/*
 * Reads and writes the numbered recent lists and the skin slot files in the settings store, and
 * makes stored paths absolute. A recent list is read with ReadRecentList, cleaned with
 * WithoutRepeats and stored with WriteRecentList, which also removes leftover higher numbers.
 * ReadSkinSlotFiles reads all seven slots with their defaults, moves a four-slot layout up by two
 * when it finds one, and only then makes each path absolute, so the store keeps the values as they
 * were read.
 */
#include "shell/settings_lists.h"

#include "input/options.h"
#include "input/settings_store.h"
#include "storage/ascii_text.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::array<std::string_view, SKIN_SLOT_COUNT> DEFAULT_SKIN_FILES = {
    "decolight.png", "decorated.png", "skin.png", "decolight.png", "decorated.png", "skin.png", ""};

// Slots the layout with four slots had; they move up by this many places.
constexpr size_t OLD_SKIN_SLOTS = 4;
constexpr size_t OLD_SKIN_SHIFT = 2;
// The slot that exists only in the newer layout and tells the two apart.
constexpr size_t NEW_LAYOUT_SLOT = 6;
// "skin" without a stored value, after the move: the last of the moved slots.
constexpr int32_t MOVED_DEFAULT_SKIN = 6;

constexpr std::string_view SKIN_SETTING = "skin";

// Slot counts from 1, so slot 1 maps to the soSkinFname1 entry of the option table.
std::string_view SkinSlotName(size_t slot) {
    return TrovaskOptions::kStrOptionTable[TrovaskOptions::soSkinFname1 + slot - 1].name;
}

// A value in slot 6 means the newer layout, whatever slots 1 to 4 hold; without it, any of slots 1
// to 4 marks the old one, and a store with none of them is neither.
bool HasOldSkinLayout(c_SettingsStore& store) {
    if (store.readString(SkinSlotName(NEW_LAYOUT_SLOT))) {
        return false;
    }
    for (size_t slot = 1; slot <= OLD_SKIN_SLOTS; ++slot) {
        if (store.readString(SkinSlotName(slot))) {
            return true;
        }
    }
    return false;
}

void MoveOldSkinLayout(c_SettingsStore& store, t_SkinSlotFiles& files) {
    // Copies downward, 6 from 4, 5 from 3, 4 from 2, 3 from 1, so no source is overwritten before
    // it is read.
    for (size_t slot = OLD_SKIN_SLOTS + OLD_SKIN_SHIFT; slot > OLD_SKIN_SHIFT; --slot) {
        files[slot - 1] = files[slot - 1 - OLD_SKIN_SHIFT];
    }
    for (size_t slot = 1; slot <= OLD_SKIN_SHIFT; ++slot) {
        files[slot - 1].clear();
    }
    const std::optional<int32_t> skin = store.readInt(SKIN_SETTING);
    // A stored skin index moves with its file, 2 becoming 4; with none stored, slot 6, the last
    // moved slot, is chosen.
    store.writeInt(SKIN_SETTING,
                   skin ? *skin + static_cast<int32_t>(OLD_SKIN_SHIFT) : MOVED_DEFAULT_SKIN);
    for (size_t slot = SKIN_SLOT_COUNT; slot >= 1; --slot) {
        store.writeString(SkinSlotName(slot), files[slot - 1]);
    }
}

} // namespace

std::string NumberedValueName(std::string_view prefix, size_t index) {
    std::string name(prefix);
    if (index < 10) {
        name += '0';
    }
    name += std::to_string(index);
    return name;
}

std::vector<std::string> ReadRecentList(c_SettingsStore& store, std::string_view prefix,
                                        size_t limit) {
    std::vector<std::string> entries;
    for (size_t index = 0; index < limit; ++index) {
        std::optional<std::string> entry = store.readString(NumberedValueName(prefix, index));
        // Reading stops at the first missing number, so a gap ends the list even when later
        // numbers are stored.
        if (!entry) {
            break;
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::vector<std::string> WithoutRepeats(std::vector<std::string> entries) {
    std::vector<std::string> kept;
    for (std::string& entry : entries) {
        // Compared only with entries already kept, so the first spelling of a repeat stays, in its
        // place.
        const bool repeated = std::ranges::any_of(kept, [&entry](const std::string& earlier) {
            return EqualsIgnoringCase(earlier, entry);
        });
        if (!entry.empty() && !repeated) {
            kept.push_back(std::move(entry));
        }
    }
    return kept;
}

void WriteRecentList(c_SettingsStore& store, std::string_view prefix,
                     const std::vector<std::string>& entries) {
    for (size_t index = 0; index < entries.size(); ++index) {
        store.writeString(NumberedValueName(prefix, index), entries[index]);
    }
    // Example: a stored list of 5 rewritten with 3 entries writes 00 to 02, then deletes 03 and 04
    // and stops when deleteString fails on 05.
    for (size_t index = entries.size(); store.deleteString(NumberedValueName(prefix, index));
         ++index) {
    }
}

t_SkinSlotFiles ReadSkinSlotFiles(c_SettingsStore& store, std::string_view programFolder) {
    t_SkinSlotFiles files;
    for (size_t slot = 1; slot <= SKIN_SLOT_COUNT; ++slot) {
        const std::string_view file = DEFAULT_SKIN_FILES[slot - 1];
        const std::string fallback =
            file.empty() ? std::string() : std::string(programFolder) + std::string(file);
        files[slot - 1] = store.readString(SkinSlotName(slot), fallback);
    }
    if (HasOldSkinLayout(store)) {
        MoveOldSkinLayout(store, files);
    }
    for (std::string& file : files) {
        file = AbsolutePath(programFolder, file);
    }
    return files;
}

std::string FolderWithSeparator(std::string_view folder) {
    std::string text(folder);
    if (!text.empty() && text.back() != '/' && text.back() != '\\') {
        text += '/';
    }
    return text;
}

bool IsRelativePath(std::string_view path) {
    // Example: "skins/a.png" is relative, while "\skins\a.png" is rooted and "C:a.png" has a
    // drive, so both are returned unchanged by AbsolutePath.
    const bool rooted = !path.empty() && (path.front() == '/' || path.front() == '\\');
    const bool drive = path.size() >= 2 && path[1] == ':';
    return !rooted && !drive;
}

std::string AbsolutePath(std::string_view programFolder, std::string_view path) {
    if (path.empty() || !IsRelativePath(path)) {
        return std::string(path);
    }
    // Plain concatenation with no separator added: "C:/Game/" and "skins/a.png" give
    // "C:/Game/skins/a.png" only because the folder already ends with one.
    std::string absolute(programFolder);
    absolute += path;
    return absolute;
}
