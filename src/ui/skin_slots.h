#pragma once

#include "ui/cell_size.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class c_Skin;
class c_TileSheet;
class c_OptionReader;
class c_SettingsStore;

// Slots 1..6 are chosen with F3..F8; slot 7 holds a skin chosen by "next skin" or dropped on
// the window. Slot 0 stands for the built-in skin.
inline constexpr int32_t SKIN_SLOTS = 7;
inline constexpr int32_t BUILTIN_SKIN_SLOT = 0;
inline constexpr int32_t DROPPED_SKIN_SLOT = 7;
// Folder of the program folder that "next skin" steps through.
inline constexpr std::string_view SKIN_FOLDER = "skins";

// The position in a list of count skins after moving by step (0 counts as 1): past the end
// wraps to the start, before the start to the end. -1 when the list is empty.
int32_t NextSkinPosition(int32_t position, int32_t step, int32_t count);
// The regular files of a folder, sorted by name; empty when the folder cannot be read.
std::vector<std::filesystem::path> ListSkinFolder(const std::filesystem::path& folder);

// The settings name and the player option of a slot's file and size setting (slots 1..7).
std::string SkinFileSettingName(int32_t slot);
int32_t SizeSettingOption(int32_t slot);

// The seven skin slots with their files, loaded images and size settings, the current skin and
// its cell size. Paths are plain strings (UTF-8); relative ones lie in the program folder.
class c_SkinSlots {
public:
    explicit c_SkinSlots(std::filesystem::path programFolder);
    ~c_SkinSlots();
    c_SkinSlots(const c_SkinSlots&) = delete;
    c_SkinSlots& operator=(const c_SkinSlots&) = delete;

    // A new file for a slot (1..7); its loaded image is released, so that it is loaded again
    // when next used.
    void SetSlotFile(int32_t slot, std::string path);
    const std::string& SlotFile(int32_t slot) const;
    void SetSizeSetting(int32_t slot, int32_t setting);
    int32_t SizeSetting(int32_t slot) const;
    // The size settings "resizableF3".."resizableF8", "resizableDRAG" of the player.
    void ReadSizeSettings(c_OptionReader& options);

    // Selects slot 1..7, loading its file when it is not loaded, or 0 for the built-in skin. A
    // slot that fails to load keeps the skin that was current (recording slot 0), or takes the
    // built-in skin when there was none.
    void Use(int32_t slot);
    // The slot selected, 0 for the built-in skin or a kept skin.
    int32_t CurrentSlot() const { return currentSlot_; }
    c_Skin& CurrentSkin();
    const r_CellSizeState& Size() const { return size_; }

    // The grid marks: on or off, dotted ("pixelNet") or lines.
    void SetNet(bool on) { net_ = on; }
    bool Net() const { return net_; }
    void SetDottedNet(bool dotted) { dottedNet_ = dotted; }
    // The tiles of the current skin at the current cell size, with the net when it is on.
    const c_TileSheet& CurrentSheet();

    // Cell-size commands. Each stores the new size setting of the current slot (of all seven
    // slots with globalSkinKey) in the player's options and returns false when nothing changed.
    bool Zoom(int32_t delta, c_OptionReader& options, bool globalSkinKey);
    bool ToggleFit(c_OptionReader& options, bool globalSkinKey);
    bool ToggleSharp(c_OptionReader& options, bool globalSkinKey);
    // While fitted: the cell size for the window and board. True when it changed.
    bool Fit(const r_FitRequest& request);

    // Puts a file into slot 7 and selects it ("GlobalSkinKey" keeps the slot's size setting,
    // else it becomes 3). True when it became current; its absolute path is then stored as
    // "skinFname7".
    bool UseDroppedFile(std::string path, bool globalSkinKey, c_SettingsStore& store,
                        c_OptionReader& options);
    // Steps through the files of the "skins" folder into slot 7. False when the folder is
    // missing or empty, or the skin could not be selected.
    bool NextSkin(int32_t step, bool globalSkinKey, c_SettingsStore& store,
                  c_OptionReader& options);
    // Position in the "skins" folder list ("skinNdx"), -1 before the first step.
    int32_t NextSkinIndex() const { return nextSkinIndex_; }
    void SetNextSkinIndex(int32_t index) { nextSkinIndex_ = index; }
    // While slot 7 is current and for slot 1..6: that slot takes slot 7's file. False otherwise.
    bool SaveSkin(int32_t slot, c_SettingsStore& store, c_OptionReader& options);

private:
    struct r_Slot {
        std::string file;
        int32_t sizeSetting = DEFAULT_SIZE_SETTING;
        std::unique_ptr<c_Skin> skin;
    };

    // Nothing for a number outside 1..7.
    r_Slot* SlotAt(int32_t slot);
    const r_Slot* SlotAt(int32_t slot) const;
    std::filesystem::path AbsoluteFile(std::string_view file) const;
    bool LoadSlot(r_Slot& slot);
    void ReleaseImage(r_Slot& slot);
    void Select(c_Skin* skin);
    void UseBuiltIn();
    void StoreSizeSetting(c_OptionReader& options, bool globalSkinKey);

    std::filesystem::path programFolder_;
    std::array<r_Slot, SKIN_SLOTS> slots_;
    std::unique_ptr<c_Skin> builtIn_;
    std::unique_ptr<c_Skin> kept_; // a released slot image that is still current
    c_Skin* current_ = nullptr;
    int32_t currentSlot_ = BUILTIN_SKIN_SLOT;
    r_CellSizeState size_;
    bool net_ = false;
    bool dottedNet_ = true;
    std::optional<std::vector<std::filesystem::path>> skinFolder_;
    int32_t nextSkinIndex_ = -1;
};
