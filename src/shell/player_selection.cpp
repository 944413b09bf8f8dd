/*
 * Helps the controller pick and open player files. The path helpers give each file one normalised
 * spelling, so the recent-player list can hold each file once with the newest entry first.
 * c_PlayerFileOpening makes a player, opens the file and asks the user before creating a missing
 * file, upgrading a version 2 file or converting an old one. It reports a player that still has no
 * file and returns nothing.
 */
#include "shell/player_selection.h"

#include "shell/collection_adapters.h"
#include "shell/message_text.h"
#include "shell/settings_lists.h"
#include "storage/plr_conversion.h"
#include "storage/utf8_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::string_view SELECT_PLAYER_TITLE = "Select player";
constexpr std::string_view PLAYER_FILES_FILTER =
    "Solution info file (*.TrovInfo)|*.TrovInfo|Old version PLR files (*.plr)|*.plr||";
constexpr std::string_view CREATE_QUESTION = "Can not open file <%1%>!\nCreate new?";
constexpr std::string_view CONVERT_QUESTION = "File <%1%> is older version!\n Convert it?";

} // namespace

std::string PlayerFilePath(std::string_view folder, std::string_view path) {
    // The path is made absolute against the folder, then "." and ".." steps are dropped lexically,
    // so "x/../a.TrovInfo" in "/p/" gives "/p/a.TrovInfo".
    return Utf8FromPath(PathFromUtf8(AbsolutePath(folder, path)).lexically_normal());
}

c_Platform::r_FileDialog PlayerFileDialog(std::string folder) {
    c_Platform::r_FileDialog dialog;
    dialog.title = SELECT_PLAYER_TITLE;
    dialog.filter = PLAYER_FILES_FILTER;
    dialog.defaultExtension = PLAYER_FILE_EXTENSION;
    dialog.folder = std::move(folder);
    // The user may type the name of a file that does not exist yet; Open then offers to create it.
    dialog.newFileAllowed = true;
    return dialog;
}

std::string WithPlayerExtension(std::string path) {
    // An empty path stays empty; "bob" becomes "bob.TrovInfo", while "bob.plr" keeps its
    // extension.
    if (!path.empty() && PathFromUtf8(path).extension().empty()) {
        path += PLAYER_FILE_EXTENSION;
    }
    return path;
}

std::string PlayerDisplayName(std::string_view path) {
    // The stem drops the folder and the last extension: "/p/bob.TrovInfo" gives "bob".
    return Utf8FromPath(PathFromUtf8(path).stem());
}

std::string ConvertedPlayerPath(std::string_view oldPath) {
    const size_t separator = oldPath.find_last_of("/\\");
    const size_t dot = oldPath.rfind('.');
    // A dot counts only after the last separator of either kind: "/p/bob.plr" gives
    // "/p/bob.TrovInfo", and "/a.b/c" gives "/a.b/c.TrovInfo".
    const bool inFileName =
        dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator);
    std::string path(inFileName ? oldPath.substr(0, dot) : oldPath);
    path += PLAYER_FILE_EXTENSION;
    return path;
}

std::string PathInsideFolder(std::string_view folder, std::string_view path) {
    // A plain, case-sensitive prefix test: "/p/" and "/p/bob.TrovInfo" give "bob.TrovInfo"; a path
    // equal to the folder, or outside it, is returned whole.
    if (!folder.empty() && path.size() > folder.size() && path.starts_with(folder)) {
        return std::string(path.substr(folder.size()));
    }
    return std::string(path);
}

int32_t FindPlayerEntry(const std::vector<std::string>& entries, std::string_view path,
                        std::string_view folder) {
    // Both sides are normalised, so a relative entry matches the absolute path of its file.
    const std::string file = PlayerFilePath(folder, path);
    for (size_t index = 0; index < entries.size(); ++index) {
        if (PlayerFilePath(folder, entries[index]) == file) {
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

std::vector<std::string> DistinctPlayerFiles(const std::vector<std::string>& entries,
                                             std::string_view folder) {
    std::vector<std::string> kept;
    for (const std::string& entry : entries) {
        // Empty entries are dropped, and the earlier of two spellings of one file is the one kept.
        if (!entry.empty() && FindPlayerEntry(kept, entry, folder) < 0) {
            kept.push_back(entry);
        }
    }
    return kept;
}

std::vector<std::string> WithRecentPlayer(const std::vector<std::string>& recent,
                                          const std::string& entry, std::string_view folder) {
    // The new entry goes in front, so the distinct pass keeps it and drops an older spelling of
    // the same file. The cut then removes the oldest entries.
    std::vector<std::string> entries = {entry};
    entries.insert(entries.end(), recent.begin(), recent.end());
    entries = DistinctPlayerFiles(entries, folder);
    if (entries.size() > MAX_RECENT_PLAYERS) {
        entries.resize(MAX_RECENT_PLAYERS);
    }
    return entries;
}

c_PlayerFileOpening::r_Opened c_PlayerFileOpening::Open(const std::string& path,
                                                        bool askBeforeCreating) {
    r_Opened opened;
    opened.player = std::make_unique<c_TrovaskPlayer>(counts_);
    opened.path = path;
    c_TrovaskPlayer& player = *opened.player;
    const int result = player.Open(path, TROV_OPEN);
    // Only TROV_CANNOT_OPEN leads to creating; other codes reach the file check below.
    if (result == TROV_CANNOT_OPEN) {
        if (askBeforeCreating && !Ask(CREATE_QUESTION, path)) {
            return {};
        }
        CreatePlayerFile(player, path);
    } else if (result == TROV_OLD_PLAYER_FILE || result == TROV_VERSION_2) {
        if (!Ask(CONVERT_QUESTION, path)) {
            return {};
        }
        if (result == TROV_VERSION_2) {
            player.Open(path, TROV_OPEN_UPGRADING);
        } else {
            opened.path = ConvertedPlayerPath(path);
            ConvertOldFile(player, path, opened.path);
        }
    }
    // A refused create, upgrade or conversion that failed ends here: it is reported under the path
    // the player would hold, and the player is dropped.
    if (player.File() == nullptr) {
        reportUnopened_(opened.path);
        return {};
    }
    return opened;
}

bool c_PlayerFileOpening::Ask(std::string_view question, const std::string& path) {
    // The path fills the %1% placeholder. Only a Yes answer counts as agreement.
    const std::array<std::string, 1> arguments = {path};
    return platform_.MessageBox(FillPlaceholders(question, arguments), MESSAGE_CAPTION,
                                c_Platform::E_BUTTONS::yesNo,
                                c_Platform::E_ICON::question) == c_Platform::E_ANSWER::yes;
}

// A new player's folder may not exist yet, as on the first start after installing.
int CreatePlayerFile(c_TrovaskPlayer& player, const std::string& path) {
    std::error_code ignored;
    // Errors from making the folder are ignored; a folder that is still missing shows up in the
    // result of Create.
    std::filesystem::create_directories(PathFromUtf8(path).parent_path(), ignored);
    return player.Create(path);
}

int OpenOrCreatePlayerFile(c_TrovaskPlayer& player, const std::string& path) {
    const int result = player.Open(path, TROV_OPEN);
    return result == TROV_CANNOT_OPEN ? CreatePlayerFile(player, path) : result;
}

// The converted file is the one opened beside the old file, made when it is not there; the old
// file is only read.
void c_PlayerFileOpening::ConvertOldFile(c_TrovaskPlayer& player, const std::string& oldPath,
                                         const std::string& newPath) {
    // When the new file can be neither opened nor made, nothing is converted, and Open reports the
    // new path.
    OpenOrCreatePlayerFile(player, newPath);
    if (player.File() != nullptr) {
        ConvertOldPlayerFile(oldPath, *player.File(), counts_);
    }
}
