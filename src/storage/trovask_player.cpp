/*
 * Ties a player to at most one open player file. Open and Create swap in a new c_TrovFile only
 * when it opens. The solution calls pass that file, the game's retention counts and the level on
 * to the free functions of the same names, and return false or an empty result without a file. The
 * key map is kept in memory. LoadKeyMap rebuilds it from the player's defaults plus the stored
 * records, and SaveKeyMap writes back only the differences from those same defaults, so both
 * depend on PlayerDefaultKeyMap giving the same map.
 */
#include "storage/trovask_player.h"

#include "input/options.h"
#include "storage/trov_solutions.h"

#include <map>

int c_TrovaskPlayer::Open(const std::string& path, int mode) {
    auto file = std::make_unique<c_TrovFile>();
    const int result = file->Open(path, mode);
    if (result == TROV_OPEN_OK) {
        file_ = std::move(file);
        // With TROV_OPEN_WITHOUT_KEYS the key map held is left as it was, although the file that
        // went with it has been replaced.
        if (mode != TROV_OPEN_WITHOUT_KEYS) {
            LoadKeyMap();
        }
    }
    return result;
}

int c_TrovaskPlayer::Create(const std::string& path) {
    auto file = std::make_unique<c_TrovFile>();
    const int result = file->Create(path);
    if (result == TROV_OPEN_OK) {
        file_ = std::move(file);
        keyMap.clear();
        // A new file has no stored bindings, so the map is just the default bindings, built
        // without reading any option from the file.
        AddDefaultBindings(keyMap, false);
    }
    return result;
}

c_KeyMap c_TrovaskPlayer::PlayerDefaultKeyMap() {
    // Needs an open file; LoadKeyMap and SaveKeyMap both return before calling it when file_ is
    // null.
    return DefaultKeyMap(file_->IntOptions().ReadInt(TrovaskOptions::ioUseUpArrowAsVmirror, 0) !=
                         0);
}

// A stored binding with command 0 takes the key's default binding away.
void c_TrovaskPlayer::LoadKeyMap() {
    if (!file_) {
        return;
    }
    keyMap = PlayerDefaultKeyMap();
    // Records are replayed over the defaults in the order ForEachMapping gives them, so a stored
    // record overrides the default binding of its key.
    file_->KeyCommands().ForEachMapping([&](uint32_t key, uint8_t command, uint32_t parameter) {
        keyMap.add(key, static_cast<E_COMMAND>(command), static_cast<int16_t>(parameter));
    });
}

bool c_TrovaskPlayer::SaveKeyMap(const c_KeyMap& map) {
    keyMap = map;
    if (!file_) {
        return false;
    }
    std::map<uint32_t, uint32_t> records;
    // The std::map keeps records sorted by key, and emplace keeps the first value if a key came
    // twice.
    for (const auto& [key, mapping] : KeyMapDifferences(map, PlayerDefaultKeyMap())) {
        records.emplace(key,
                        c_KeyCommandBTree::Pack(static_cast<uint8_t>(mapping.command),
                                                static_cast<uint32_t>(int32_t{mapping.parameter})));
    }
    // Any nonzero result from ReplaceAllValues counts as a failed save.
    return file_->KeyCommands().ReplaceAllValues(records) == 0;
}

bool c_TrovaskPlayer::AddSolution(c_TrovaskLevel& level,
                                  const std::shared_ptr<c_TrovaskSolution>& solution) {
    return file_ && ::AddSolution(*file_, level, *counts_, solution);
}

r_OfferedSolution c_TrovaskPlayer::AddSolvingMoves(c_TrovaskLevel& level, std::string_view moves,
                                                   const t_SolutionErrorReport& reportError) {
    return file_ ? ::AddSolvingMoves(*file_, level, *counts_, moves, reportError)
                 : r_OfferedSolution{};
}

bool c_TrovaskPlayer::LoadSolutions(c_TrovaskLevel& level) {
    return file_ && ::LoadSolutions(*file_, level, *counts_);
}

bool c_TrovaskPlayer::DeleteSolution(c_TrovaskLevel& level, const c_TrovaskSolution& solution) {
    return file_ && ::DeleteSolution(*file_, level, solution);
}
