#pragma once

#include "core/solution_store.h"
#include "shell/platform.h"
#include "storage/trovask_player.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view PLAYER_FILE_EXTENSION = ".TrovInfo";
// The player every start can fall back on; created without asking when it is missing.
inline constexpr std::string_view DEFAULT_PLAYER_FILE = "default.TrovInfo";
inline constexpr std::string_view DEFAULT_PLAYER_NAME = "default";

// The file dialog that asks for a player file: an existing one or the name of a new one.
c_Platform::r_FileDialog PlayerFileDialog(std::string folder);
// The path with ".TrovInfo" appended when its file name has no extension.
std::string WithPlayerExtension(std::string path);
// The player's name as the window shows it: the file name without its extension.
std::string PlayerDisplayName(std::string_view path);
// Where an old player file is converted to: the path with everything from its last "." replaced
// by ".TrovInfo".
std::string ConvertedPlayerPath(std::string_view oldPath);
// The file a player path names, in one spelling per file: made absolute against the folder
// (relative paths) and without "." and ".." steps.
std::string PlayerFilePath(std::string_view folder, std::string_view path);
// The path as the settings keep it: relative to the folder (which ends with a separator) when
// the file lies inside it, else as given.
std::string PathInsideFolder(std::string_view folder, std::string_view path);
// The recent players with the entry in front; entries naming the same file (relative ones lie in
// the folder) are kept once, the most recent one; at most MAX_RECENT_PLAYERS entries.
std::vector<std::string> WithRecentPlayer(const std::vector<std::string>& recent,
                                          const std::string& entry, std::string_view folder);
// The index of the entry that names the file at path; -1 when none does.
int32_t FindPlayerEntry(const std::vector<std::string>& entries, std::string_view path,
                        std::string_view folder);
// The entries without the later ones that name a file named before.
std::vector<std::string> DistinctPlayerFiles(const std::vector<std::string>& entries,
                                             std::string_view folder);

// Creates a new player file, and its folder when that is missing; an E_TROV_OPEN code.
int CreatePlayerFile(c_TrovaskPlayer& player, const std::string& path);
// Opens a player-format file, or creates it when it cannot be opened (an existing file is never
// created anew); an E_TROV_OPEN code.
int OpenOrCreatePlayerFile(c_TrovaskPlayer& player, const std::string& path);

// Opens a player file for play, asking what the file needs: a missing file is created, an older
// one upgraded or converted, each only when the player agrees. A file that cannot be used is
// refused with a message and left as it is.
class c_PlayerFileOpening {
public:
    struct r_Opened {
        std::unique_ptr<c_TrovaskPlayer> player; // null when nothing was opened
        std::string path; // the file the player holds: the converted one for an old file
    };

    // The counts belong to the game and must outlive the players made here; an old file is
    // converted with them. reportUnopened tells the user about a file that cannot be used.
    c_PlayerFileOpening(c_Platform& platform, const r_RetentionCounts& counts,
                        std::function<void(std::string_view)> reportUnopened)
        : platform_(platform), counts_(counts), reportUnopened_(std::move(reportUnopened)) {}

    // path is absolute; askBeforeCreating false creates a missing file without a question.
    r_Opened Open(const std::string& path, bool askBeforeCreating);

private:
    bool Ask(std::string_view question, const std::string& path);
    void ConvertOldFile(c_TrovaskPlayer& player, const std::string& oldPath,
                        const std::string& newPath);

    c_Platform& platform_;
    const r_RetentionCounts& counts_;
    std::function<void(std::string_view)> reportUnopened_;
};
