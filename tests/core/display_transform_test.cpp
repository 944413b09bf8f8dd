#include "core/display_transform.h"
#include "core/play_state.h"
#include "core/symmetry.h"
#include "level_test_support.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> ROOM = {"#######", "#.   .#", "# $@$ #",
                                       "#.  $.#", "#   $ #", "#######"};

// A game of the room, its play copy first turned to an orientation.
struct Game {
    explicit Game(uint8_t orientation = 0) : source(level_test::BuiltLevel(ROOM)) {
        auto copy = source->MakePlayCopy(0);
        TurnLevelToOrientation(*copy, orientation, 0);
        play.Reset(std::move(copy));
    }

    void Play(std::string_view moves) {
        for (const char letter : moves) {
            ASSERT_EQ(play.Step(letter, false), STEP_DONE) << letter;
        }
    }

    std::unique_ptr<c_SqrTrovaskLevel> source;
    c_PlayState play;
};

void ExpectSamePlay(const c_PlayState& a, const c_PlayState& b) {
    EXPECT_EQ(a.Level()->cells, b.Level()->cells);
    EXPECT_EQ(a.Level()->width, b.Level()->width);
    EXPECT_EQ(a.Level()->man, b.Level()->man);
    EXPECT_EQ(a.Level()->orientation, b.Level()->orientation);
    EXPECT_EQ(a.Level()->CornerShapes().tiles, b.Level()->CornerShapes().tiles);
    EXPECT_EQ(a.Level()->CornerShapes().quarters, b.Level()->CornerShapes().quarters);
    EXPECT_EQ(a.History(), b.History());
    EXPECT_EQ(a.RedoStack(), b.RedoStack());
    EXPECT_EQ(a.LastPush(), b.LastPush());
    EXPECT_EQ(a.PushStack(), b.PushStack());
    EXPECT_EQ(a.Counters(), b.Counters());
}

// Turning a game in progress is the same as playing the turned moves on the turned level: the
// board, the history and redo, the pushes and the counters agree, and so do undo and redo
// afterwards.
TEST(DisplayTransform, TurningAGameInProgressIsPlayingTheTurnedMovesOnTheTurnedLevel) {
    const std::string moves = "ulDDrrUruLr";
    for (const char step : TRANSFORMATION_STEPS) {
        SCOPED_TRACE(std::string(1, step));
        const uint8_t t = *TransformationOfStep(step);
        Game turnedLater;
        turnedLater.Play(moves);
        ASSERT_EQ(turnedLater.play.Undo(), STEP_DONE);
        turnedLater.play.TransformDisplay(step, 0);

        Game turnedFirst(t);
        turnedFirst.Play(TransformMoves(moves, t));
        ASSERT_EQ(turnedFirst.play.Undo(), STEP_DONE);
        ExpectSamePlay(turnedLater.play, turnedFirst.play);

        // The box pushed last, pushed on in the same direction, stays in its line.
        for (Game* game : {&turnedLater, &turnedFirst}) {
            ASSERT_EQ(game->play.Step(TransformMoves("L", t)[0], false), STEP_DONE);
            EXPECT_EQ(game->play.Counters().inlines, 4u);
            while (game->play.Undo() == STEP_DONE) {
            }
        }
        ExpectSamePlay(turnedLater.play, turnedFirst.play);
        const Game fresh;
        const c_SqrTrovaskLevel& start = *fresh.play.Level();
        EXPECT_EQ(turnedLater.play.Level()->cells,
                  TransformBoard(start.cells, start.width, start.height, t).cells);
    }
}

TEST(DisplayTransform, TwoStepsBackToTheStartGiveTheOriginalBoard) {
    Game game;
    const std::vector<uint8_t> original = game.play.Level()->cells;
    for (const std::string_view steps : {"HH", "\\\\", "LR", "RL", "UU", "//", "VV"}) {
        game.play.TransformDisplay(steps[0], 0);
        game.play.TransformDisplay(steps[1], 0);
        EXPECT_EQ(game.play.Level()->cells, original) << steps;
        EXPECT_EQ(game.play.Level()->orientation, 0) << steps;
    }
    game.play.TransformDisplay('x', 0);
    EXPECT_EQ(game.play.Level()->cells, original);
}

} // namespace
