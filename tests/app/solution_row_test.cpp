/*
 * Drives the main window with simulated keys and mouse clicks to check the solution row. Once a
 * room is solved twice, its stored solutions fill a drop-down. Right clicks open a delete menu or
 * a play-to dialog, and a double click on the label replays a solution only when the player option
 * allows it. The fixture writes a two-room collection and opens the window on it with a newly
 * created player. After every key it waits until the controller's key queue is empty and its state
 * is idle or finishing. Modal windows are answered from a zero-delay timer that runs inside their
 * own event loop.
 */
#include "app/board_widget.h"
#include "app/dialogs/play_to_dlg.h"
#include "app/trovask_dlg.h"
#include "app_test_support.h"
#include "input/options.h"
#include "shell/solved_room.h"
#include "storage/trovask_player.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using namespace TrovaskOptions;
using E_FIELD = c_Platform::E_FIELD;

// The solved room and a smaller room.
const std::string ROOMS = std::string(SOLVED_ROOM) + "\n"
                                                     "#####\n"
                                                     "#   #\n"
                                                     "#@$.#\n"
                                                     "#   #\n"
                                                     "#####\n"
                                                     "Title: One step\n";

// Written into the temporary program folder and passed to Start as a bare name next to that
// folder's path.
constexpr std::string_view ROOMS_FILE = "rooms.xsb";

// Pushes right twice, then down twice; and the same with a walk and a push line more.
const std::vector<Qt::Key> FEWEST_MOVES = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Up,
                                           Qt::Key_Right, Qt::Key_Down,  Qt::Key_Down};
// Eight keys against six, so the two stored lines differ, and after MORE_MOVES the moves counter
// and the play-to dialog both read 8.
const std::vector<Qt::Key> MORE_MOVES = {Qt::Key_Right, Qt::Key_Up,   Qt::Key_Right, Qt::Key_Down,
                                         Qt::Key_Down,  Qt::Key_Left, Qt::Key_Down,  Qt::Key_Right};
// The expected drop-down texts, converted once so they compare directly with the QString entries
// of the list.
const QString FEWEST_LINE = QString::fromStdString(FEWEST_MOVES_LINE);
const QString MORE_LINE = QString::fromStdString(MORE_MOVES_LINE);

// Each test gets its own program folder, and the window sits in a unique_ptr so a test can destroy
// it and build a fresh one.
class SolutionRow : public SettingsFolderTest {
protected:
    // The window on the rooms with a new player who keeps two solutions per measure, also of
    // levels with one box.
    void StartWindow(int32_t playOnDoubleClick = 0) {
        // The collection must be on disk before Start, which receives the folder path and the file
        // name separately.
        WriteBytes(programFolder / ROOMS_FILE, ROOMS);
        window = std::make_unique<CTrovaskDlg>();
        window->Start(programFolder.path().string(), std::string(ROOMS_FILE));
        // The player is built on the controller's retention counts, and its old file is removed so
        // that Create makes a new one; a failed ASSERT here leaves StartWindow only, not the
        // calling test.
        auto player = std::make_unique<c_TrovaskPlayer>(window->Controller().RetentionCounts());
        const std::filesystem::path file = programFolder / "player.TrovInfo";
        std::filesystem::remove(file);
        ASSERT_EQ(player->Create(file.string()), TROV_OPEN_OK);
        // Every option is written through player->File() before SetPlayer takes the player by
        // move, because after the move the local pointer is empty.
        for (const IntOptions option :
             {ioBestPushN, ioBestMoveN, ioBestInlnN, ioBestChngN, ioBestStepN}) {
            player->File()->IntOptions().WriteInt(option, 2);
        }
        // The double-click test passes 0 and then 1; every other test keeps the default 0.
        player->File()->IntOptions().WriteInt(ioPlaySolutionOnDblClick, playOnDoubleClick);
        player->File()->IntOptions().WriteInt(ioNo1BoxSave, 0);
        window->Controller().SetPlayer(std::move(player));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Waits so that the idle ticks after the first load have run before any key is sent.
        WaitForRest();
    }
    void WaitForRest() {
        // Rest needs both an empty key queue and an idle or finishing state. ACTION_FINISH must
        // count, because a solved room stays finishing until Escape, so waiting for idle alone
        // would run into the qWaitFor timeout.
        ASSERT_TRUE(QTest::qWaitFor([this] {
            const int32_t state = window->Controller().ActionState();
            return window->Controller().KeyQueue().empty() &&
                   (state == ACTION_IDLE || state == ACTION_FINISH);
        }));
        QTest::qWait(30); // the idle ticks that look the level up and find it solved
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go straight to the board widget whatever has the focus, and each press waits for
        // rest so one move is complete before the next key arrives.
        QTest::sendKeyEvent(QTest::Click, &window->Board(), key, QString(), modifiers);
        WaitForRest();
    }
    void Play(const std::vector<Qt::Key>& keys) {
        for (const Qt::Key key : keys) {
            Press(key);
        }
    }
    // Both room solutions stored, the room shown again.
    void StoreBothSolutions() {
        // The longer line is stored first; Escape then restarts the room and the shorter line is
        // stored. With two kept per measure, neither pushes the other out, and each Finishing
        // check confirms the room was solved before Escape is sent.
        Play(MORE_MOVES);
        ASSERT_TRUE(window->Controller().Finishing());
        Press(Qt::Key_Escape);
        Play(FEWEST_MOVES);
        ASSERT_TRUE(window->Controller().Finishing());
        Press(Qt::Key_Escape);
    }
    // Runs the action while the next modal window is open, handing that window to answer.
    void WithModal(const std::function<void()>& action,
                   const std::function<void(QWidget&)>& answer) {
        bool answered = false;
        // The zero-delay timer fires inside the event loop that action() enters when it opens a
        // modal window, so the answer closes that window and action() returns. The flag shows that
        // the timer ran before action() came back.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            answer(*modal);
            answered = true;
        });
        action();
        EXPECT_TRUE(answered);
    }

    // Looked up by object name and dereferenced without a check, so the named widgets must exist
    // in the window.
    QComboBox& List() const { return *window->findChild<QComboBox*>("solutionList"); }
    QLabel& Label(const char* name) const { return *window->findChild<QLabel*>(name); }
    QStringList ListEntries() const {
        QStringList entries;
        for (int i = 0; i < List().count(); ++i) {
            entries << List().itemText(i);
        }
        return entries;
    }

    TempFolder programFolder;
    std::unique_ptr<CTrovaskDlg> window;
};

TEST_F(SolutionRow, SeveralSolutionsShowInTheDropDownAndTheNextUnsolvedLevelIsOneKeyAway) {
    StartWindow();
    EXPECT_EQ(Label("solutionField").text(), " Not solved");
    StoreBothSolutions();
    EXPECT_FALSE(List().isHidden());
    EXPECT_TRUE(Label("solutionField").isHidden());
    // Only the first entry, the shorter line, carries a suffix; the longer line is bare, and the
    // list starts on the first entry.
    EXPECT_EQ(ListEntries(), QStringList({FEWEST_LINE + " PMICS", MORE_LINE}));
    EXPECT_EQ(List().currentIndex(), 0);

    // Room 0 is now solved, so Ctrl+Shift+Right lands on index 1, the one-step room. It has no
    // solution, so the list gives way to the label again.
    Press(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(window->Controller().LoadedLevelIndex(), 1);
    EXPECT_TRUE(List().isHidden());
    EXPECT_EQ(Label("solutionField").text(), " Not solved");
}

TEST_F(SolutionRow, ARightClickOnTheListOffersToDeleteAfterAQuestion) {
    StartWindow();
    StoreBothSolutions();
    // Entry 0 is the shorter line, so deleting it leaves MORE_LINE as the only stored solution.
    List().setCurrentIndex(0);
    QTest::mouseClick(&List(), Qt::RightButton);
    // The context menu is found by its object name and shows asynchronously, hence the wait for it
    // to become visible.
    auto* menu = window->findChild<QMenu*>("solutionMenu");
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "Delete selected solution");
    EXPECT_EQ(entries[1]->text(), "Delete all solutions for the level");
    menu->close();

    WithModal([&] { entries[0]->trigger(); },
              [](QWidget& modal) {
                  auto& box = dynamic_cast<QMessageBox&>(modal);
                  EXPECT_EQ(box.windowTitle(), "Delete solution");
                  EXPECT_EQ(box.text(), "Delete selected solution?\nAre you sure?");
                  EXPECT_EQ(box.icon(), QMessageBox::Question);
                  box.button(QMessageBox::Yes)->click();
              });
    // With a single solution left, the list hides and the label shows that line instead.
    EXPECT_TRUE(List().isHidden());
    EXPECT_EQ(Label("solutionField").text(), MORE_LINE);

    // With the list hidden its label offers the menu.
    QTest::mouseClick(window->findChild<QLabel*>("solutionLabel"), Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    menu->close();
    WithModal([&] { entries[1]->trigger(); },
              [](QWidget& modal) {
                  auto& box = dynamic_cast<QMessageBox&>(modal);
                  EXPECT_EQ(box.windowTitle(), "Delete ALL solutions");
                  box.button(QMessageBox::No)->click();
              });
    EXPECT_EQ(Label("solutionField").text(), MORE_LINE) << "No keeps the solution";
}

TEST_F(SolutionRow, ARightClickOnACounterPlaysToTheValueChosenInTheDialog) {
    StartWindow();
    Play(MORE_MOVES);
    ASSERT_TRUE(window->Controller().Finishing());
    // A right click on the moves counter opens the dialog preset to that counter and its current
    // value.
    WithModal([&] { QTest::mouseClick(&Label("movesField"), Qt::RightButton); },
              [](QWidget& modal) {
                  auto& dialog = dynamic_cast<CPlayTo&>(modal);
                  EXPECT_EQ(dialog.windowTitle(), "Select play to");
                  auto* value = dialog.findChild<QLineEdit*>("playToValue");
                  EXPECT_EQ(value->text(), "8") << "every step, the pushes included";
                  EXPECT_TRUE(dialog.findChild<QRadioButton*>("moves")->isChecked());
                  dialog.findChild<QRadioButton*>("pushes")->setChecked(true);
                  value->setText("1");
                  dialog.accept();
              });
    // Accepting with pushes and 1 makes the controller play to one push. After rest it is idle and
    // no longer finishing.
    WaitForRest();
    EXPECT_EQ(window->FieldText(E_FIELD::pushes), "Pushes 1");
    EXPECT_EQ(window->Controller().ActionState(), ACTION_IDLE);
}

TEST_F(SolutionRow, ADoubleClickOnTheSolutionLabelReplaysOnlyWithItsOption) {
    for (const int32_t option : {0, 1}) {
        SCOPED_TRACE(option);
        // StartWindow rewrites the collection and deletes the player file, so each pass starts
        // without the previous pass's solution.
        StartWindow(option);
        Play(FEWEST_MOVES);
        Press(Qt::Key_Escape);
        // After Escape the room is reloaded unsolved. The double click replays the stored line
        // only when the option is 1, and the finish state then shows that it did.
        QTest::mouseDClick(&Label("solutionLabel"), Qt::LeftButton);
        WaitForRest();
        EXPECT_EQ(window->Controller().Finishing(), option == 1);
        // Destroying the window ends the pass, so the next StartWindow builds a fresh one.
        window.reset();
    }
}

TEST(PlayToDialog, ShowsItsPresetAsksForHelpOnF1AndTakesOnlyANumber) {
    // Built without a parent and preset to the sessions counter with value 3, so no main window is
    // needed.
    CPlayTo dialog({E_COUNTER::sessions, 3}, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Select play to");
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("sessions")->isChecked());
    bool helpAsked = false;
    QObject::connect(&dialog, &CPlayTo::HelpRequested, [&] { helpAsked = true; });
    // F1 emits HelpRequested, which the connected lambda records in the flag.
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_TRUE(helpAsked);

    auto* value = dialog.findChild<QLineEdit*>("playToValue");
    EXPECT_EQ(value->text(), "3");
    // Choice() reads the line edit on every call: empty text gives no value, while "17" gives 17
    // with the preset counter kept.
    value->setText("");
    EXPECT_FALSE(dialog.Choice().has_value());
    value->setText("17");
    ASSERT_TRUE(dialog.Choice().has_value());
    EXPECT_EQ(dialog.Choice()->value, 17U);
    EXPECT_EQ(dialog.Choice()->counter, E_COUNTER::sessions);
}

} // namespace
