#include "storage/trovask_player.h"

#include "storage/trov_solutions.h"

int c_TrovaskPlayer::Open(const std::string& path, int mode) {
    auto file = std::make_unique<c_TrovFile>();
    const int result = file->Open(path, mode);
    if (result == TROV_OPEN_OK) {
        file_ = std::move(file);
    }
    return result;
}

int c_TrovaskPlayer::Create(const std::string& path) {
    auto file = std::make_unique<c_TrovFile>();
    const int result = file->Create(path);
    if (result == TROV_OPEN_OK) {
        file_ = std::move(file);
    }
    return result;
}

bool c_TrovaskPlayer::AddSolution(c_TrovaskLevel& level,
                                  const std::shared_ptr<c_TrovaskSolution>& solution) {
    return file_ && ::AddSolution(*file_, level, *counts_, solution);
}

bool c_TrovaskPlayer::LoadSolutions(c_TrovaskLevel& level) {
    return file_ && ::LoadSolutions(*file_, level, *counts_);
}

bool c_TrovaskPlayer::DeleteSolution(c_TrovaskLevel& level, const c_TrovaskSolution& solution) {
    return file_ && ::DeleteSolution(*file_, level, solution);
}
