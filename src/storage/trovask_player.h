#pragma once

#include "core/solution_store.h"
#include "input/key_map.h"
#include "storage/object.h"
#include "storage/trov_file.h"
#include "storage/trov_solutions.h"

#include <memory>
#include <string>

class c_TrovaskLevel;
class c_TrovaskSolution;

// The player as the game sees it: the open player file, if any, the retention counts of the
// game, which decide which solutions the file keeps, and the player's key map.
class c_TrovaskPlayer : public c_Object {
public:
    // The counts belong to the game and must outlive the player.
    explicit c_TrovaskPlayer(const r_RetentionCounts& counts) : counts_(&counts) {}

    // Opens a player file (TROV_OPEN... modes); on TROV_OPEN_OK the player holds it in place of
    // the file held before, otherwise the player keeps what it held. Except with
    // TROV_OPEN_WITHOUT_KEYS the key map is built anew: the default bindings (with the player's
    // choice of the vertical mirror on Shift+Up), then the player's own bindings in key order.
    // Returns an E_TROV_OPEN code.
    int Open(const std::string& path, int mode);
    // Creates a new player file and holds it, with the default key map; an E_TROV_OPEN code.
    int Create(const std::string& path);
    void Close() { file_.reset(); }
    // Makes the map the player's: it replaces the key map held, and the player's file keeps only
    // what the map changes of the default bindings (with the player's choice of the vertical
    // mirror on Shift+Up), a default binding taken away as a record of the command none. Every
    // other stored binding is deleted. False when the file is missing or cannot be written; the
    // map held is replaced all the same.
    bool SaveKeyMap(const c_KeyMap& map);
    // Builds the key map anew from the default bindings and the player's stored ones; the
    // defaults follow the player's choice for Shift+Up, so a changed choice needs a new build.
    // Nothing changes without a file.
    void LoadKeyMap();
    // The open file; null when the player has none.
    c_TrovFile* File() { return file_.get(); }

    bool AddSolution(c_TrovaskLevel& level, const std::shared_ptr<c_TrovaskSolution>& solution);
    // Records solving moves and adds them (AddSolvingMoves); nothing is kept without a file.
    r_OfferedSolution AddSolvingMoves(c_TrovaskLevel& level, std::string_view moves,
                                      const t_SolutionErrorReport& reportError);
    bool LoadSolutions(c_TrovaskLevel& level);
    bool DeleteSolution(c_TrovaskLevel& level, const c_TrovaskSolution& solution);

    c_KeyMap keyMap;

private:
    c_KeyMap PlayerDefaultKeyMap();

    const r_RetentionCounts* counts_;
    std::unique_ptr<c_TrovFile> file_;
};
