#include "shell/controller.h"

#include <algorithm>

using namespace TrovaskOptions;

void c_MainController::SetPlayer(std::unique_ptr<c_TrovaskPlayer> player) {
    options_.SetPlayer(nullptr);
    playerOptions_.reset();
    player_ = std::move(player);
    if (player_ && player_->File() != nullptr) {
        playerOptions_ = std::make_unique<c_TrovFileOptions>(*player_->File());
        options_.SetPlayer(playerOptions_.get());
    }
    ReadRetentionCounts();
    ReadTickOptions();
    lookedUp_ = false;
    RefreshTitle();
    RefreshSolutionField();
    RequestImmediateTick();
}

void c_MainController::ReadRetentionCounts() {
    constexpr std::array<IntOptions, MEASURE_COUNT> COUNT_OPTIONS = {
        ioBestPushN, ioBestMoveN, ioBestInlnN, ioBestChngN, ioBestStepN};
    for (size_t i = 0; i < COUNT_OPTIONS.size(); ++i) {
        retention_.preserved[i] =
            std::clamp(Option(COUNT_OPTIONS[i]), int32_t{0}, MAX_PRESERVED_SOLUTIONS);
    }
    retention_.pushAddsMove = OptionOn(ioPushAddsMove);
}
