#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class c_SettingsStore;

inline constexpr size_t MAX_RECENT_COLLECTIONS = 500;
inline constexpr size_t MAX_RECENT_PLAYERS = 50;
inline constexpr std::string_view RECENT_COLLECTION_PREFIX = "collection_";
inline constexpr std::string_view RECENT_PLAYER_PREFIX = "player_";

// The name of entry index of a numbered list: the prefix and the number with at least two
// digits ("collection_07", "collection_123").
std::string NumberedValueName(std::string_view prefix, size_t index);

// The entries stored as prefix + 00, 01, ... while present, at most limit of them.
std::vector<std::string> ReadRecentList(c_SettingsStore& store, std::string_view prefix,
                                        size_t limit);
// The same list without empty entries and without entries equal, ignoring case, to an earlier
// one.
std::vector<std::string> WithoutRepeats(std::vector<std::string> entries);
// Stores the entries numbered from 0 without gaps, then deletes the values with the following
// numbers until one is missing.
void WriteRecentList(c_SettingsStore& store, std::string_view prefix,
                     const std::vector<std::string>& entries);

inline constexpr size_t SKIN_SLOT_COUNT = 7;
using t_SkinSlotFiles = std::array<std::string, SKIN_SLOT_COUNT>;

// The skin slot files "skinFname1".."skinFname7" with their defaults (the program's own skins in
// slots 1 to 6, none in slot 7), made absolute against the program folder. A store written by
// an older version with four slots is moved to slots 3 to 6 first: slots 1 and 2 become empty,
// "skin" follows the move and all seven values are written back.
t_SkinSlotFiles ReadSkinSlotFiles(c_SettingsStore& store, std::string_view programFolder);

// The folder with a separator at its end; empty stays empty.
std::string FolderWithSeparator(std::string_view folder);
// A path relative to the program folder unless it starts with "/" or "\" or has a drive colon
// as its second character.
bool IsRelativePath(std::string_view path);
// The path made absolute against the folder (which ends with a separator); empty stays empty.
std::string AbsolutePath(std::string_view programFolder, std::string_view path);
