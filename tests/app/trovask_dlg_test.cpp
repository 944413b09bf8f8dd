/*
 * Plays the main window end to end. Keys move, undo, redo, restart and change levels while the
 * counters and title follow. The tests also cover the level field, mouse buttons, bookmarks, file
 * drops, the collection and player combos, option dialogs, the instant-move and size buttons, and
 * the painted board. State saved on close must return at the next start. The fixture writes two
 * collections to a temporary program folder, starts the window, and waits until it is active and
 * the controller rests. Modal dialogs are answered by timers running inside their loops.
 */
#include "app/board_widget.h"
#include "app/level_field.h"
#include "app/platform/qt_settings_backend.h"
#include "app/trovask_dlg.h"
#include "app_test_support.h"
#include "core/level.h"
#include "modal_dialogs.h"
#include "storage/collection.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtMath>
#include <deque>
#include <functional>
#include <set>

namespace {

using E_FIELD = c_Platform::E_FIELD;

// Level 1: the man walks one step, then pushes the box twice onto the target.
// Level 2: one push solves it. Level 3: a room with two boxes.
constexpr std::string_view WINDOW_COLLECTION = "Title: Window test set\r\n"
                                               "\r\n"
                                               "#######\r\n"
                                               "#@ $ .#\r\n"
                                               "#######\r\n"
                                               "Title: Corridor\r\n"
                                               "Author: Ann\r\n"
                                               "\r\n"
                                               "#####\r\n"
                                               "#@$.#\r\n"
                                               "#####\r\n"
                                               "Title: Short\r\n"
                                               "\r\n"
                                               "######\r\n"
                                               "#.  .#\r\n"
                                               "# $$ #\r\n"
                                               "#  @ #\r\n"
                                               "######\r\n"
                                               "Title: Room\r\n";

// A one-level collection used as the target of drops and combo choices; its title tells its level
// apart from those of the main collection.
constexpr std::string_view OTHER_COLLECTION = "#####\r\n"
                                              "#+$.#\r\n"
                                              "# $ #\r\n"
                                              "#####\r\n"
                                              "Title: Elsewhere\r\n";

constexpr std::string_view COLLECTION_FILE = "window.xsb";
constexpr std::string_view OTHER_FILE = "other.xsb";

class TrovaskWindow : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        WriteBytes(programFolder / COLLECTION_FILE, WINDOW_COLLECTION);
        WriteBytes(programFolder / OTHER_FILE, OTHER_COLLECTION);
    }

    // An empty command line makes the window open whatever the saved settings name, which the
    // restart tests rely on. The window is activated and awaited so that Type, which sends to the
    // focus widget, finds a control.
    void StartWindow(std::string_view commandLine = COLLECTION_FILE) {
        window = std::make_unique<CTrovaskDlg>();
        window->Start(programFolder.path().string(), std::string(commandLine));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        WaitForRest();
    }

    // Lets the window's timer play what the keys asked for, until the controller is idle or
    // shows a solved level.
    void WaitForRest() {
        // Rest needs an empty key queue and an idle or finishing state; a solved level stays
        // finishing until Enter or Escape, so waiting for idle alone would time out.
        const bool rested = QTest::qWaitFor([this] {
            const int32_t state = window->Controller().ActionState();
            return window->Controller().KeyQueue().empty() &&
                   (state == ACTION_IDLE || state == ACTION_FINISH);
        });
        ASSERT_TRUE(rested);
        QTest::qWait(30); // the idle ticks that look for a solved level
    }

    // A key that types no character, pressed and released.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               QWidget* target = nullptr) {
        // Press ignores focus and sends to the board or the given target, unlike Type, so the
        // tests that check where the keyboard goes use Type.
        QTest::sendKeyEvent(QTest::Click, target != nullptr ? target : &window->Board(), key,
                            QString(), modifiers);
        WaitForRest();
    }

    // A key as the player types it: it goes to whatever control has the keyboard.
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no control has the keyboard";
        QTest::sendKeyEvent(QTest::Click, focus, key, QString(), modifiers);
        WaitForRest();
    }

    std::string Field(E_FIELD field) const { return window->FieldText(field); }
    // Finds the first label whose text begins with "Moves" and reports whether it is visible; with
    // no such label it reports false, the same as a hidden row.
    bool StatusRowShown() const {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().startsWith("Moves")) {
                return label->isVisible();
            }
        }
        return false;
    }
    std::string Title() const { return window->windowTitle().toStdString(); }
    CLevelField& LevelField() const { return *window->findChild<CLevelField*>(); }

    std::optional<int32_t> StoredInt(std::string_view name) {
        // A fresh backend is opened on each call, so values written by a window that has since
        // closed are read back from storage.
        c_QtSettingsBackend settings;
        settings.Open();
        return settings.ReadInt(name);
    }

    TempFolder programFolder;
    std::unique_ptr<CTrovaskDlg> window;
};

// The pixels of the board as the window last painted it.
QImage PaintedBoard(CBoardWidget& board) {
    // repaint paints at once, and copy() detaches the pixels so later paints leave the returned
    // image unchanged.
    board.repaint();
    return board.Image().copy();
}

int DistinctColours(const QImage& image) {
    // The set keeps each pixel value once, so its size is the number of different colours; the
    // pixel-density test requires more than four.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

// One row of the key walk: the key and modifiers to press, then the push, move, title,
// level-number texts and finishing flag expected afterwards. Rows run in order, each on the state
// the previous row left.
struct r_KeyStep {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* pushes;
    const char* moves;
    const char* title;
    const char* levelNumber;
    bool solved;
};

// The default bindings: arrows move, Backspace undoes and Space redoes from push to push, Esc
// reloads with the moves kept for redo, Alt+arrows change the level, Ctrl+End and Ctrl+Home go to
// the ends.
constexpr r_KeyStep KEY_STEPS[] = {
    {"walk right", Qt::Key_Right, Qt::NoModifier, "Pushes 0", "Moves 1", "Corridor - Ann", "1",
     false},
    {"push right", Qt::Key_Right, Qt::NoModifier, "Pushes 1", "Moves 2", "Corridor - Ann", "1",
     false},
    {"a wall stops the man", Qt::Key_Up, Qt::NoModifier, "Pushes 1", "Moves 2", "Corridor - Ann",
     "1", false},
    {"undo back to where the push began", Qt::Key_Backspace, Qt::NoModifier, "Pushes 0", "Moves 1",
     "Corridor - Ann", "1", false},
    {"undo the walk before it", Qt::Key_Backspace, Qt::NoModifier, "Pushes 0", "Moves 0",
     "Corridor - Ann", "1", false},
    {"redo through the next push", Qt::Key_Space, Qt::NoModifier, "Pushes 1", "Moves 2",
     "Corridor - Ann", "1", false},
    {"Esc restarts the level", Qt::Key_Escape, Qt::NoModifier, "Pushes 0", "Moves 0",
     "Corridor - Ann", "1", false},
    {"the next level", Qt::Key_Right, Qt::AltModifier, "Pushes 0", "Moves 0", "Short", "2", false},
    {"the last level", Qt::Key_End, Qt::ControlModifier, "Pushes 0", "Moves 0", "Room", "3", false},
    {"no level after the last", Qt::Key_Up, Qt::AltModifier | Qt::ControlModifier, "Pushes 0",
     "Moves 0", "Room", "3", false},
    {"the previous level", Qt::Key_Down, Qt::AltModifier, "Pushes 0", "Moves 0", "Short", "2",
     false},
    {"the first level", Qt::Key_Home, Qt::ControlModifier, "Pushes 0", "Moves 0", "Corridor - Ann",
     "1", false},
    {"the level before the first does not exist", Qt::Key_Left, Qt::AltModifier, "Pushes 0",
     "Moves 0", "Corridor - Ann", "1", false},
};

TEST_F(TrovaskWindow, KeysPlayTheLevelAndTheFieldsAndTitleFollow) {
    StartWindow();
    EXPECT_EQ(Title(), "Corridor - Ann");
    EXPECT_EQ(Field(E_FIELD::levelCount), "of 3");
    // The rows build on each other. Walk and push give moves 2 and pushes 1; the first Backspace
    // returns to moves 1, pushes 0, and the second to moves 0. Space redoes to moves 2, pushes 1,
    // and Escape clears to 0 and 0.
    for (const r_KeyStep& step : KEY_STEPS) {
        SCOPED_TRACE(step.what);
        Press(step.key, step.modifiers);
        EXPECT_EQ(Field(E_FIELD::pushes), step.pushes);
        EXPECT_EQ(Field(E_FIELD::moves), step.moves);
        EXPECT_EQ(Title(), step.title);
        EXPECT_EQ(Field(E_FIELD::levelNumber), step.levelNumber);
        EXPECT_EQ(window->Controller().Finishing(), step.solved);
    }
    EXPECT_TRUE(window->isVisible()) << "Esc must never close the window";
}

TEST_F(TrovaskWindow, SolvedLevelShowsTheFinishAndEnterGoesOn) {
    StartWindow();
    // In "#@ $ .#" the man walks from column 1 to 2, then pushes the box from 3 to 4 and from 4
    // onto the target at 5: three moves, two pushes.
    for (int step = 0; step < 3; ++step) {
        Press(Qt::Key_Right);
    }
    EXPECT_TRUE(window->Controller().Finishing());
    EXPECT_EQ(Field(E_FIELD::solution), " Congratulations (but not saved)");
    EXPECT_EQ(Field(E_FIELD::pushes), "Pushes 2");
    EXPECT_EQ(Field(E_FIELD::sessions), "Sessions 1");

    // Left while finishing is ignored, so the moves stay at 3.
    Press(Qt::Key_Left);
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 3") << "no moves during the finish";

    // Return while finishing loads the next level, and the finish state ends.
    Press(Qt::Key_Return);
    EXPECT_EQ(Field(E_FIELD::levelNumber), "2");
    EXPECT_EQ(Title(), "Short");
    EXPECT_FALSE(window->Controller().Finishing());

    // Enter on a level that is not solved only brings the focus back to the board.
    Press(Qt::Key_Return);
    EXPECT_EQ(Field(E_FIELD::levelNumber), "2");
}

TEST_F(TrovaskWindow, LevelFieldKeepsDigitsAndOtherKeysGoToTheBoard) {
    StartWindow();
    CLevelField& field = LevelField();
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }));
    // Backspace clears the field and "3" puts the number in; the level number shows 3 but nothing
    // loads until a key that loads it.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, "3");
    EXPECT_EQ(Field(E_FIELD::levelNumber), "3");
    EXPECT_EQ(Title(), "Corridor - Ann") << "a typed number alone loads nothing";
    EXPECT_TRUE(field.hasFocus());

    // Esc reloads the level the field names.
    Press(Qt::Key_Escape, Qt::NoModifier, &field);
    EXPECT_EQ(Title(), "Room");
    EXPECT_TRUE(window->Board().hasFocus());

    // An arrow key in the field is a move on the board.
    field.setFocus();
    // The Room level has open floor above the man, so Up is a real move and the moves counter
    // reads 1.
    Press(Qt::Key_Up, Qt::NoModifier, &field);
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 1");
    EXPECT_TRUE(window->Board().hasFocus());
}

TEST_F(TrovaskWindow, TheBoardHasTheKeysFromTheFirstPressAndAfterEveryLevelLoad) {
    StartWindow();
    // Type sends to the focus widget, so these keys reach the board only if it has the keyboard
    // from the first press; the unchanged level number shows none of them changed level.
    Type(Qt::Key_Right);
    Type(Qt::Key_Backspace, Qt::ShiftModifier);
    Type(Qt::Key_Right);
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 1") << "the first keys of the session move the man";
    EXPECT_EQ(Field(E_FIELD::levelNumber), "1");

    // The spin control of the level field loads the next level; the board keeps the keys.
    LevelField().setFocus();
    // stepBy loads level 2, where one Right is a push, so "Pushes 1" proves the board got the key
    // although the field had been focused.
    LevelField().stepBy(1);
    WaitForRest();
    EXPECT_EQ(Title(), "Short");
    Type(Qt::Key_Right);
    EXPECT_EQ(Field(E_FIELD::pushes), "Pushes 1");
    EXPECT_EQ(Field(E_FIELD::levelNumber), "2");
}

TEST_F(TrovaskWindow, MovesOfALevelLeftAreReplayedWithCtrlSpaceOnComingBack) {
    StartWindow();
    Type(Qt::Key_Right);
    Type(Qt::Key_Right);
    // Walk and push leave moves 2 on level 1. Two Alt+Right go to level 3 and Ctrl+Home comes back
    // to a fresh start, and Ctrl+Space replays the moves kept for it.
    Type(Qt::Key_Right, Qt::AltModifier);
    Type(Qt::Key_Right, Qt::AltModifier);
    Type(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(Title(), "Corridor - Ann");
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 0");
    Type(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Field(E_FIELD::pushes), "Pushes 1");
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 2");
}

TEST_F(TrovaskWindow, EnterInTheLevelFieldLoadsTheTypedLevel) {
    StartWindow();
    CLevelField& field = LevelField();
    QTest::mouseClick(&field, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }));
    // selectAll makes the typed digits replace the current number rather than add to it.
    field.selectAll();
    QTest::keyClicks(&field, "3");
    Type(Qt::Key_Return);
    EXPECT_EQ(Title(), "Room");
    EXPECT_EQ(Field(E_FIELD::levelNumber), "3");
    EXPECT_TRUE(window->Board().hasFocus());
    Type(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Title(), "Short") << "the level before the typed one";

    // A number beyond the collection loads the last level; an empty field names the level again.
    QTest::mouseClick(&field, Qt::LeftButton);
    field.selectAll();
    // 99 is beyond the three levels and is clamped to the last, level 3.
    QTest::keyClicks(&field, "99");
    Type(Qt::Key_Return);
    EXPECT_EQ(Title(), "Room");
    EXPECT_EQ(Field(E_FIELD::levelNumber), "3");
    QTest::mouseClick(&field, Qt::LeftButton);
    field.selectAll();
    // Delete empties the field, and Return then leaves level 3 loaded and named again.
    QTest::keyClick(&field, Qt::Key_Delete);
    Type(Qt::Key_Return);
    EXPECT_EQ(Title(), "Room");
    EXPECT_EQ(Field(E_FIELD::levelNumber), "3");
}

TEST_F(TrovaskWindow, SpinControlStepsThroughTheLevels) {
    StartWindow();
    LevelField().stepBy(1);
    WaitForRest();
    EXPECT_EQ(Title(), "Short");
    LevelField().stepBy(1);
    WaitForRest();
    EXPECT_EQ(Title(), "Room");
    LevelField().stepBy(1);
    WaitForRest();
    EXPECT_EQ(Title(), "Room") << "no level after the last";
    // From level 3, stepping by -2 lands on level 1.
    LevelField().stepBy(-2);
    WaitForRest();
    EXPECT_EQ(Title(), "Corridor - Ann");
}

TEST_F(TrovaskWindow, BookmarksAreSetWithCtrlAndADigitAndReachedWithTheDigit) {
    StartWindow();
    Press(Qt::Key_Right, Qt::AltModifier);
    // Ctrl+4 sets bookmark 4 on level 2; after Ctrl+Home goes to level 1, the plain digit 4
    // returns to level 2.
    Press(Qt::Key_4, Qt::ControlModifier);
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Title(), "Corridor - Ann");
    Press(Qt::Key_4);
    EXPECT_EQ(Title(), "Short");
    EXPECT_EQ(Field(E_FIELD::levelNumber), "2");
}

TEST_F(TrovaskWindow, ExtraMouseButtonsUndoAndRedo) {
    StartWindow();
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 2");
    // The back button undoes one move, from moves 2 to 1, and the forward button redoes it; each
    // click waits for rest because the timer plays the change.
    QTest::mouseClick(&window->Board(), Qt::BackButton);
    WaitForRest();
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 1");
    QTest::mouseClick(&window->Board(), Qt::ForwardButton);
    WaitForRest();
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 2");
}

TEST_F(TrovaskWindow, AltAloneAndEscAreKeptFromTheWindow) {
    StartWindow();
    for (const int key : {Qt::Key_Alt, Qt::Key_Escape}) {
        // A bare KeyPress with no release is sent straight to the board, and both Alt and Escape
        // must be accepted there so they never reach the window.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&window->Board(), &press);
        EXPECT_TRUE(press.isAccepted());
    }
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TrovaskWindow, ClosingSavesTheSession) {
    StartWindow();
    Press(Qt::Key_End, Qt::ControlModifier);
    Press(Qt::Key_Right);
    // Geometry is set explicitly so the stored edges can be checked: dialogR 740 = 40 + 700 and
    // dialogB 560 = 60 + 500, that is left plus width and top plus height.
    window->setGeometry(40, 60, 700, 500);
    QTest::qWait(20);
    EXPECT_TRUE(window->close());

    ASSERT_TRUE(std::filesystem::exists(SettingsFile()));
    EXPECT_EQ(StoredInt("levelNo"), 3);
    EXPECT_EQ(StoredInt("dialogL"), 40);
    EXPECT_EQ(StoredInt("dialogT"), 60);
    EXPECT_EQ(StoredInt("dialogR"), 740);
    EXPECT_EQ(StoredInt("dialogB"), 560);
    c_QtSettingsBackend settings;
    settings.Open();
    EXPECT_EQ(settings.ReadString("AutoSaved"), "r");
    // The collection name is stored as the bare file name the window was started with.
    EXPECT_EQ(settings.ReadString("collectionFname"), COLLECTION_FILE);

    // The next start comes back to the same level with its moves replayed.
    StartWindow("");
    EXPECT_EQ(Title(), "Room");
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 1");
    EXPECT_EQ(window->geometry(), QRect(40, 60, 700, 500));
}

// Drops a local file on the window as a file manager would.
void DropFile(QWidget& window, const std::filesystem::path& path) {
    // The mime data carries a single local-file URL.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // The drag-enter must be accepted, since a real drag delivers the drop only then; both events
    // go straight to the window at (10, 10).
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

TEST_F(TrovaskWindow, DroppedFileOpensAsTheCollection) {
    StartWindow();
    // The dropped collection replaces the current one, and the focus goes back to the board.
    DropFile(*window, programFolder / OTHER_FILE);
    WaitForRest();
    EXPECT_EQ(Title(), "Elsewhere");
    EXPECT_EQ(Field(E_FIELD::levelCount), "of 1");
    EXPECT_TRUE(window->Board().hasFocus());
}

TEST_F(TrovaskWindow, DroppedImageBecomesTheSkin) {
    StartWindow();
    const QImage before = PaintedBoard(window->Board());
    // An image file dropped on the window becomes the skin, and its path is stored under the
    // settings key checked below.
    DropFile(*window, std::filesystem::path(DREVALON_DATA) / "skins/pastel.png");
    EXPECT_NE(PaintedBoard(window->Board()), before);
    EXPECT_EQ(Title(), "Corridor - Ann") << "the collection stays";
    c_QtSettingsBackend settings;
    settings.Open();
    EXPECT_EQ(settings.ReadString("skinFname7"),
              (std::filesystem::path(DREVALON_DATA) / "skins/pastel.png").string());
}

TEST_F(TrovaskWindow, NextSkinIsTheSkinOfTheNextStartAndStepsOnFromItsPlace) {
    const std::filesystem::path skins = programFolder / "skins";
    std::filesystem::create_directory(skins);
    // Both skin files are copied into the program folder's skins directory so that S steps among
    // them.
    for (const char* file : {"highcontrast.png", "pastel.png"}) {
        std::filesystem::copy_file(std::filesystem::path(DREVALON_DATA) / "skins" / file,
                                   skins / file);
    }
    StartWindow();
    Press(Qt::Key_S);
    const QImage chosen = PaintedBoard(window->Board());
    EXPECT_TRUE(window->close());

    StartWindow("");
    // After the restart the skin chosen by S is listed and painted again, and the next S goes to
    // the other copied file.
    EXPECT_EQ(window->Controller().SkinSlot(), 7);
    EXPECT_EQ(window->Controller().SkinFiles()[6], (skins / "highcontrast.png").string());
    EXPECT_EQ(PaintedBoard(window->Board()), chosen);
    Press(Qt::Key_S);
    EXPECT_EQ(window->Controller().SkinFiles()[6], (skins / "pastel.png").string())
        << "the step goes on from the remembered place in the folder";
}

// The combo's entries as shown, and the chosen one.
std::vector<std::string> ComboEntries(const QComboBox& combo) {
    // Returns only the texts in row order; the current index is checked separately.
    std::vector<std::string> entries;
    for (int i = 0; i < combo.count(); ++i) {
        entries.push_back(combo.itemText(i).toStdString());
    }
    return entries;
}

TEST_F(TrovaskWindow, CollectionComboListsThePlayedCollectionFirstAndOpensItsEntries) {
    {
        // The collection history is seeded before start, so the combo has two files plus three
        // fixed entries.
        c_QtSettingsBackend settings;
        settings.Open();
        settings.WriteString("collection_00", std::string(OTHER_FILE));
        settings.WriteString("collection_01", std::string(COLLECTION_FILE));
    }
    StartWindow();
    auto* combo = window->findChild<QComboBox*>("collectionCombo");
    ASSERT_NE(combo, nullptr);
    const std::vector<std::string> fixedEntries = {"*** select ***", "*** validate ***",
                                                   "*** sort ***"};
    const auto expectCombo = [&](std::string_view first, std::string_view second) {
        std::vector<std::string> expected = {std::string(first), std::string(second)};
        expected.insert(expected.end(), fixedEntries.begin(), fixedEntries.end());
        EXPECT_EQ(ComboEntries(*combo), expected);
        EXPECT_EQ(combo->currentIndex(), 0);
    };
    expectCombo(COLLECTION_FILE, OTHER_FILE);

    // setCurrentIndex alone does not emit activated, which Qt sends only on user choice, so the
    // lambda emits it itself.
    const auto choose = [&](int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        WaitForRest();
    };
    choose(1);
    EXPECT_EQ(Title(), "Elsewhere");
    expectCombo(OTHER_FILE, COLLECTION_FILE);
    // Index 3 is the second fixed entry, validate; it leaves the open collection as it is and
    // returns the combo to index 0.
    choose(3);
    EXPECT_EQ(Title(), "Elsewhere") << "validating is not opening";
    expectCombo(OTHER_FILE, COLLECTION_FILE);

    // Dropping a collection also moves it to the top of the combo.
    DropFile(*window, programFolder / COLLECTION_FILE);
    WaitForRest();
    EXPECT_EQ(Title(), "Corridor - Ann");
    expectCombo(COLLECTION_FILE, OTHER_FILE);
    // Choosing index 1 opens the other collection just before close, so the restart with an empty
    // command line opens it.
    choose(1);
    EXPECT_TRUE(window->close());

    StartWindow("");
    combo = window->findChild<QComboBox*>("collectionCombo");
    EXPECT_EQ(Title(), "Elsewhere");
    expectCombo(OTHER_FILE, COLLECTION_FILE);
}

// Works the dialogs that open while it lives, one handler per dialog in the order they come.
class c_DialogAnswers {
public:
    // The handlers are copied into a deque. The timer polls every 10 ms and runs in any event loop
    // of the thread, including a dialog's modal loop, so it answers dialogs opened by blocking
    // calls.
    explicit c_DialogAnswers(std::vector<std::function<void(QWidget&)>> handlers)
        : handlers_(handlers.begin(), handlers.end()) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerNext(); });
        timer_.start(10);
    }
    // True once every handler has been used; if fewer dialogs appear than handlers were given, it
    // stays false.
    bool AllAnswered() const { return handlers_.empty(); }

private:
    void AnswerNext() {
        QWidget* dialog = QApplication::activeModalWidget();
        // The last dialog answered is skipped, so a dialog still closing does not take the next
        // handler; QPointer reads null once that dialog is deleted.
        if (dialog == nullptr || dialog == answered_ || handlers_.empty()) {
            return;
        }
        answered_ = dialog;
        // The handler is taken off the deque before it runs, so a further dialog opened inside it
        // is matched to the next handler.
        const std::function<void(QWidget&)> handler = handlers_.front();
        handlers_.pop_front();
        handler(*dialog);
    }

    QTimer timer_;
    QPointer<QWidget> answered_;
    std::deque<std::function<void(QWidget&)>> handlers_;
};

std::function<void(QWidget&)> ChoosePlayerFile(const std::filesystem::path& path) {
    // The path is captured by value. The ASSERT returns from the lambda only, and AcceptFileName
    // hands the path to the dialog.
    return [path](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Select player");
        AcceptFileName(*dialog, path.string());
    };
}

std::function<void(QWidget&)> Answer(QMessageBox::StandardButton button, std::string* text) {
    // The message text is written through the pointer before the click, so the string must outlive
    // the dialog.
    return [button, text](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        ASSERT_NE(box, nullptr);
        *text = box->text().toStdString();
        box->button(button)->click();
    };
}

TEST_F(TrovaskWindow, PlayerComboCreatesAndOpensPlayersAndTheChosenOneComesBackAtTheNextStart) {
    StartWindow();
    auto* combo = window->findChild<QComboBox*>("playerCombo");
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEnabled());
    // Player files live in this folder under DataHome(); the tooltip of each entry holds the full
    // path of its file.
    const std::filesystem::path players = DataHome() / "QXZ/Drevalon";
    EXPECT_EQ(ComboEntries(*combo),
              (std::vector<std::string>{"default", "*** select ***", "*** validate ***"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemData(0, Qt::ToolTipRole).toString().toStdString(),
              (players / "default.TrovInfo").string());
    const auto choose = [&](int index, std::vector<std::function<void(QWidget&)>> dialogs) {
        const c_DialogAnswers answers(std::move(dialogs));
        // setFocus imitates a click on the combo, so the later focus checks show that choosing
        // gives the keyboard back to the board.
        combo->setFocus(); // as a click on the combo does
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        EXPECT_TRUE(answers.AllAnswered());
        // The window manager gives the window back the keyboard once its dialogs are gone.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        WaitForRest();
    };

    std::string question;
    // Index 1 is select: a file name without extension is chosen, the file does not exist yet, and
    // Yes creates it with the .TrovInfo extension added.
    choose(1, {ChoosePlayerFile(players / "ann"), Answer(QMessageBox::Yes, &question)});
    EXPECT_EQ(question,
              "Can not open file <" + (players / "ann.TrovInfo").string() + ">!\nCreate new?");
    EXPECT_TRUE(std::filesystem::exists(players / "ann.TrovInfo"));
    EXPECT_EQ(window->Controller().PlayerPath(), (players / "ann.TrovInfo").string());
    EXPECT_EQ(ComboEntries(*combo),
              (std::vector<std::string>{"ann", "default", "*** select ***", "*** validate ***"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(window->Board().hasFocus());
    Type(Qt::Key_Right);
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 1") << "the keys go on moving the man";

    std::string report;
    // With the new player first, index 3 is validate; it reports on the current player's file and
    // shows that player again.
    choose(3, {Answer(QMessageBox::Ok, &report)});
    EXPECT_EQ(report, "Player file <" + (players / "ann.TrovInfo").string() + "> is sound.");
    EXPECT_EQ(combo->currentIndex(), 0) << "the current player is shown again";
    EXPECT_TRUE(window->close());

    StartWindow();
    combo = window->findChild<QComboBox*>("playerCombo");
    EXPECT_EQ(window->Controller().PlayerPath(), (players / "ann.TrovInfo").string());
    EXPECT_EQ(combo->currentText(), "ann");
    // The player saved on close comes back at the restart with its autosaved move.
    Press(Qt::Key_Escape); // the autosaved step goes back into the redo
    auto* instantMove = window->findChild<QToolButton*>("instantMoveButton");
    ASSERT_NE(instantMove, nullptr);
    instantMove->click();
    ASSERT_TRUE(instantMove->isChecked());
    // Index 1 is now the default player, and switching needs no dialog; the instant-move button
    // then shows that player's own setting.
    choose(1, {});
    EXPECT_EQ(window->Controller().PlayerPath(), (players / "default.TrovInfo").string());
    EXPECT_EQ(combo->currentText(), "default");
    EXPECT_FALSE(instantMove->isChecked()) << "the chosen player's own state";
    EXPECT_TRUE(window->Board().hasFocus());
    Type(Qt::Key_Right);
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 1");
}

TEST_F(TrovaskWindow, PreservedSolutionsAreSetInTheirDialogAndKeptInThePlayersFile) {
    StartWindow();
    QAction* entry = nullptr;
    for (QAction* action : window->findChildren<QAction*>()) {
        // The search does not stop at a match, so the last action with this text is used.
        if (action->text() == "Set number of preserved solutions") {
            entry = action;
        }
    }
    ASSERT_NE(entry, nullptr);
    std::vector<int> shown;
    const c_DialogAnswers answers({[&shown](QWidget& widget) {
        EXPECT_EQ(widget.windowTitle(), "Select number of preserved solutions");
        for (int index = 0; index < 5; ++index) {
            auto* count = widget.findChild<QSpinBox*>(QString("count%1").arg(index));
            ASSERT_NE(count, nullptr);
            shown.push_back(count->value());
            // Each spin box is set to index × 3, giving 0, 3, 6, 9 and 12; the last, count4, shows
            // up as ioBestStepN 12 in the player's file after the restart.
            count->setValue(index * 3);
        }
        static_cast<QDialog&>(widget).accept();
    }});
    entry->trigger();
    EXPECT_TRUE(answers.AllAnswered());
    // All five counts are 10 before any change.
    EXPECT_EQ(shown, (std::vector<int>{10, 10, 10, 10, 10}));
    const std::array<int32_t, MEASURE_COUNT> chosen = {0, 3, 6, 9, 12};
    EXPECT_EQ(window->Controller().RetentionCounts().preserved, chosen) << "in force at once";
    EXPECT_TRUE(window->close());

    StartWindow();
    EXPECT_EQ(window->Controller().RetentionCounts().preserved, chosen);
    c_TrovFileOptions playerOptions(*window->Controller().Player()->File());
    EXPECT_EQ(playerOptions.ReadInt(TrovaskOptions::ioBestStepN), 12);
}

TEST_F(TrovaskWindow, InstantMoveButtonMakesUndoInstantAndIsRememberedAtTheNextStart) {
    StartWindow();
    auto* button = window->findChild<QToolButton*>("instantMoveButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isCheckable());
    EXPECT_FALSE(button->isChecked());
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    // Right, Right, Left is walk, push and walk back: moves 3 and pushes 1.
    Press(Qt::Key_Left);
    // One tick of the undo, before the window's timer could run another one.
    const auto undoOneTick = [this] {
        // Backspace is queued, and a single Tick plays one step of it before the window's timer
        // can run another.
        QTest::sendKeyEvent(QTest::Click, &window->Board(), Qt::Key_Backspace, QString(),
                            Qt::NoModifier);
        window->Controller().Tick();
        return Field(E_FIELD::moves);
    };
    // One tick without instant move undoes one step, 3 to 2; the undo then runs on to moves 1,
    // where the push began, and Ctrl+Space replays back to 3.
    EXPECT_EQ(undoOneTick(), "Moves 2") << "without instant move the undo shows each step";
    WaitForRest();
    Press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(Field(E_FIELD::moves), "Moves 3");

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(window->Controller().Flags().instantMove);
    // With instant move, the same single tick goes straight to moves 1.
    EXPECT_EQ(undoOneTick(), "Moves 1") << "the walk back and the push in one tick";
    WaitForRest();

    EXPECT_TRUE(window->close());
    // The checked state is kept across the restart, and a click unchecks both the button and the
    // controller flag.
    StartWindow("");
    button = window->findChild<QToolButton*>("instantMoveButton");
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(window->Controller().Flags().instantMove);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(window->Controller().Flags().instantMove);
}

TEST_F(TrovaskWindow, BoardIsPaintedAtTheScreensPixelDensityAndFollowsTheMoves) {
    StartWindow();
    CBoardWidget& board = window->Board();
    const QImage start = PaintedBoard(board);
    const qreal ratio = board.devicePixelRatioF();
    EXPECT_EQ(start.devicePixelRatio(), ratio);
    // The image has device pixels: width × ratio rounded up. For example 300 at 1.25 gives 375,
    // 300 at 1.5 gives 450, and 301 at 1.25 gives ceil(376.25) = 377.
    EXPECT_EQ(start.width(), qCeil(board.width() * ratio));
    EXPECT_EQ(start.height(), qCeil(board.height() * ratio));
    EXPECT_GT(DistinctColours(start), 4) << "the board is drawn from the skin's tiles";

    Press(Qt::Key_Right);
    const QImage moved = PaintedBoard(board);
    EXPECT_NE(moved, start);
    Press(Qt::Key_Backspace);
    // Undo returns the board to its first image exactly, so the painting depends only on the
    // position.
    EXPECT_EQ(PaintedBoard(board), start) << "undo paints the start again";
}

// Parts of the game this version does not have are greyed with a tip, never live but dead.
TEST_F(TrovaskWindow, ControlsWithoutTheirFunctionAreShownDisabledWithATip) {
    // A collection in a nested folder shows that the combo keeps the file name as text and the
    // full path as the tooltip.
    const std::filesystem::path elsewhere = programFolder / "sub/folder/far.xsb";
    std::filesystem::create_directories(elsewhere.parent_path());
    WriteBytes(elsewhere, OTHER_COLLECTION);
    StartWindow(elsewhere.string());
    auto* macroButton = window->findChild<QWidget*>("macroButton");
    ASSERT_NE(macroButton, nullptr);
    EXPECT_FALSE(macroButton->isEnabled());
    EXPECT_EQ(macroButton->toolTip(), "Not available in this version");
    auto* combo = window->findChild<QComboBox*>("collectionCombo");
    EXPECT_EQ(combo->currentText(), "far.xsb") << "the name, not a cut path";
    EXPECT_EQ(combo->itemData(0, Qt::ToolTipRole).toString().toStdString(), elsewhere.string());
    const auto* model = qobject_cast<const QStandardItemModel*>(combo->model());
    ASSERT_NE(model, nullptr);
    // Item 0 is the open file; items 1 to 3 are the fixed entries.
    EXPECT_TRUE(model->item(1)->isEnabled()) << "*** select ***";
    EXPECT_FALSE(model->item(2)->isEnabled()) << "*** validate ***";
    EXPECT_FALSE(model->item(3)->isEnabled()) << "*** sort ***";

    int live = 0;
    int greyed = 0;
    // The first menu found among the window's children is checked. Separators are skipped, the
    // five named actions must be the only live ones, and every greyed action must carry the
    // tooltip.
    for (const QAction* action : window->findChildren<QMenu*>().front()->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        if (action->isEnabled()) {
            ++live;
            EXPECT_TRUE(action->text() == "Stay on &Top" || action->text() == "Ke&yboard" ||
                        action->text() == "Set number of preserved solutions" ||
                        action->text() == "Export options" || action->text() == "Import options")
                << action->text().toStdString();
        } else {
            ++greyed;
            EXPECT_EQ(action->toolTip(), "Not available in this version");
        }
    }
    EXPECT_EQ(live, 5);
    EXPECT_GT(greyed, 10) << "the menu lists the entries to come";

    // Shift+Tab is typed to the focus widget and must open the popup of the player combo.
    Type(Qt::Key_Tab, Qt::ShiftModifier);
    auto* players = window->findChild<QComboBox*>("playerCombo");
    EXPECT_TRUE(QTest::qWaitFor([players] { return players->view()->isVisible(); }))
        << "Shift+Tab opens the list of the players, which works now";
    players->hidePopup();
}

// Whether the whole cell (grid column and row) lies inside the painted board area.
bool CellInView(CTrovaskDlg& window, int32_t cell) {
    const c_SqrTrovaskLevel* level = window.Controller().Play().Level();
    const CTrovaskDlg::r_BoardPlacement& placement = window.BoardPlacement();
    const QSize area = window.Board().DeviceSize();
    const int size = placement.cellSize;
    // The cell index splits into a column (cell % width) and a row (cell / width), each counted
    // one less from the origin. For width 7, cell 8 is column 1, row 1, so left and top equal the
    // origin.
    const int left = placement.origin.x + (cell % level->width - 1) * size;
    const int top = placement.origin.y + (cell / level->width - 1) * size;
    // A zero cell size counts as not in view, and the whole cell must lie inside the device-sized
    // board area.
    return size > 0 && left >= 0 && top >= 0 && left + size <= area.width() &&
           top + size <= area.height();
}

bool WholeBoardInView(CTrovaskDlg& window) {
    const c_SqrTrovaskLevel* level = window.Controller().Play().Level();
    // Checks two inner corners. Cell width + 1 is column 1, row 1. Cell width × (height − 1) − 2
    // equals width × (height − 2) + (width − 2), so column width − 2 and row height − 2; for width
    // 7, height 3 that is cell 12, column 5, row 1.
    return CellInView(window, level->width + 1) &&
           CellInView(window, level->width * (level->height - 1) - 2);
}

// The bundled collection with the bundled default skin, in a fresh program folder.
class BundledWindow : public TrovaskWindow {
protected:
    void SetUp() override {
        TrovaskWindow::SetUp();
        // The bundled collection and skin.png are copied next to the test collections, so an empty
        // command line starts on that bundled collection.
        for (const char* file : {"OriginalRemixed.xsb", "skin.png"}) {
            std::filesystem::copy_file(std::filesystem::path(DREVALON_DATA) / file,
                                       programFolder / file);
        }
    }
    void GoToLevel(std::string_view title) {
        const c_TrovaskCollection& collection = *window->Controller().Collection();
        // Searches slot by slot, skipping empty slots, and loads the first level with the title;
        // FAIL returns from this helper only.
        for (int32_t index = 0; index < collection.SlotCount(); ++index) {
            const c_SqrTrovaskLevel* level = collection.Level(index);
            if (level != nullptr && level->title == title) {
                window->Controller().LoadLevel(index);
                WaitForRest();
                return;
            }
        }
        FAIL() << "no level " << title;
    }
};

TEST_F(BundledWindow, LargeLevelsFitTheDefaultWindowAndFollowItsSize) {
    StartWindow("");
    auto* sizeButton = window->findChild<QToolButton*>("sizeButton");
    ASSERT_NE(sizeButton, nullptr);
    EXPECT_TRUE(sizeButton->isChecked()) << "the default skin follows the window";
    for (const char* title : {"Citadel", "Long Haul", "Harbour"}) {
        SCOPED_TRACE(title);
        GoToLevel(title);
        // Painting sets the board placement, which CellInView reads.
        PaintedBoard(window->Board());
        EXPECT_TRUE(WholeBoardInView(*window));
        EXPECT_TRUE(CellInView(*window, window->Controller().Play().Level()->man));
    }
    const int fittedSize = window->BoardPlacement().cellSize;
    // Shrinking the window to two thirds must shrink the fitted cells and keep the man visible.
    window->resize(window->width() * 2 / 3, window->height() * 2 / 3);
    QTest::qWait(50);
    PaintedBoard(window->Board());
    EXPECT_LT(window->BoardPlacement().cellSize, fittedSize) << "a smaller window, smaller cells";
    EXPECT_TRUE(CellInView(*window, window->Controller().Play().Level()->man));

    GoToLevel("Citadel");
    QTest::mouseClick(sizeButton, Qt::LeftButton);
    EXPECT_FALSE(sizeButton->isChecked());
    // Unchecking keeps the fitted size. '=' gives the skin's own size, and '+' zooms away from it
    // again.
    EXPECT_EQ(sizeButton->text(), "*") << "the fitted size is kept, which is not the skin's own";
    QTest::keyClick(&window->Board(), '=');
    EXPECT_EQ(sizeButton->text(), "=") << "back at the skin's own size";
    QTest::keyClick(&window->Board(), '+');
    EXPECT_EQ(sizeButton->text(), "*") << "zoomed";
    EXPECT_TRUE(CellInView(*window, window->Controller().Play().Level()->man))
        << "the man stays in view";
}

TEST_F(BundledWindow, AutoShrinkMakesTheWindowFitASmallBoardAtItsOwnSize) {
    {
        c_QtSettingsBackend settings;
        settings.Open();
        // Written before the start, so the window begins at the skin's own size and shrinks to
        // small boards.
        settings.WriteInt("AutoShrink", 1);
        settings.WriteInt("resizableF8", 0); // the skin's own size
    }
    StartWindow(COLLECTION_FILE);
    window->resize(700, 560);
    QTest::qWait(20);
    Type(Qt::Key_Right, Qt::AltModifier);
    ASSERT_EQ(Title(), "Short");
    // Level 2 is small, so the window shrinks below the size set at 700 by 560.
    EXPECT_LT(window->width(), 700);
    EXPECT_LT(window->height(), 560);
    PaintedBoard(window->Board());
    EXPECT_EQ(window->BoardPlacement().cellSize, 32);
    EXPECT_TRUE(WholeBoardInView(*window));
}

TEST_F(BundledWindow, CellSizeStatusRowAndStayOnTopAreKeptAcrossARestart) {
    StartWindow("");
    // Each lambda looks its control up again because every restart builds a new window.
    const auto sizeButton = [this] { return window->findChild<QToolButton*>("sizeButton"); };
    const auto stayOnTop = [this] {
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->text() == "Stay on &Top") {
                return action;
            }
        }
        return static_cast<QAction*>(nullptr);
    };
    // The click leaves the fitted size; '=' gives the skin's own 32, and each '+' here adds one
    // pixel.
    QTest::mouseClick(sizeButton(), Qt::LeftButton);
    QTest::keyClick(&window->Board(), '=');
    QTest::keyClick(&window->Board(), '+');
    QTest::keyClick(&window->Board(), '+');
    PaintedBoard(window->Board());
    const int32_t zoomed = window->BoardPlacement().cellSize;
    EXPECT_EQ(zoomed, 34) << "the skin's own 32 pixels and two more";
    // Ctrl+F11 hides the status row, which StatusRowShown checks through the moves label.
    Type(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_FALSE(StatusRowShown());
    ASSERT_NE(stayOnTop(), nullptr);
    stayOnTop()->trigger();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->close());

    StartWindow("");
    PaintedBoard(window->Board());
    EXPECT_EQ(window->BoardPlacement().cellSize, zoomed);
    EXPECT_FALSE(sizeButton()->isChecked());
    EXPECT_EQ(sizeButton()->text(), "*");
    EXPECT_FALSE(StatusRowShown());
    EXPECT_TRUE(stayOnTop()->isChecked());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Undoing all three settings and restarting restores the fitted size, the status row and the
    // normal window.
    QTest::mouseClick(sizeButton(), Qt::LeftButton);
    Type(Qt::Key_F11, Qt::ControlModifier);
    stayOnTop()->trigger();
    EXPECT_TRUE(window->close());
    StartWindow("");
    EXPECT_TRUE(sizeButton()->isChecked()) << "fitted again";
    EXPECT_TRUE(StatusRowShown());
    EXPECT_FALSE(stayOnTop()->isChecked());
}

// A level far larger than the screen: the window grows to the screen, the board scrolls, and
// the man stays in view wherever he walks.
TEST_F(TrovaskWindow, ABoardLargerThanTheWindowScrollsAndFollowsTheMan) {
    constexpr int COLUMNS = 120;
    constexpr int ROWS = 120;
    // A 120 × 120 room walled all round. In its last inner row, 118, the box is at column 116, the
    // target at 117 and the man at 118, in the far corner.
    std::string text = std::string(COLUMNS, '#') + "\r\n";
    for (int row = 1; row < ROWS - 1; ++row) {
        std::string line = "#" + std::string(COLUMNS - 2, ' ') + "#";
        if (row == ROWS - 2) {
            line[COLUMNS - 4] = '$';
            line[COLUMNS - 3] = '.';
            line[COLUMNS - 2] = '@';
        }
        text += line + "\r\n";
    }
    text += std::string(COLUMNS, '#') + "\r\nTitle: Plain\r\n";
    WriteBytes(programFolder / "large.xsb", text);
    StartWindow("large.xsb");
    PaintedBoard(window->Board());
    const QSize screen = window->screen()->availableGeometry().size();
    // The window grows past 620 pixels but stays within the screen's available area, so both
    // scroll bars must show.
    EXPECT_GT(window->width(), 620) << "AutoEnlarge grows the window";
    EXPECT_LE(window->width(), screen.width());
    EXPECT_LE(window->height(), screen.height());
    auto* horizontal = window->findChild<QScrollBar*>("horizontalBoardScroll");
    auto* vertical = window->findChild<QScrollBar*>("verticalBoardScroll");
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(horizontal->isVisible());
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_TRUE(CellInView(*window, window->Controller().Play().Level()->man))
        << "the man in the far corner is shown";

    for (int step = 0; step < 30; ++step) {
        Type(Qt::Key_Up);
    }
    EXPECT_TRUE(CellInView(*window, window->Controller().Play().Level()->man));
    // Scrolling to the far left leaves the man out of view until his next step scrolls the board
    // back.
    horizontal->setValue(0);
    PaintedBoard(window->Board());
    EXPECT_EQ(window->BoardPlacement().scroll.x, 0) << "the player scrolls the board away";
    Type(Qt::Key_Up);
    EXPECT_TRUE(CellInView(*window, window->Controller().Play().Level()->man))
        << "the next step brings the man back into view";
}

TEST_F(TrovaskWindow, RowsNeverOverlapHoweverSmallTheWindow) {
    StartWindow();
    // A 40 by 40 window is below what the rows need; the checks require the combo above the board,
    // the moves label below it, and a board at least 32 pixels each way.
    window->resize(40, 40);
    QTest::qWait(50);
    const auto* combo = window->findChild<QComboBox*>("collectionCombo");
    const QRect board = window->Board().geometry();
    EXPECT_LE(combo->geometry().bottom(), board.top());
    const QLabel* moves = nullptr;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().startsWith("Moves")) {
            moves = label;
        }
    }
    ASSERT_NE(moves, nullptr);
    EXPECT_GE(moves->mapTo(window.get(), QPoint(0, 0)).y(), board.bottom());
    EXPECT_GE(board.height(), 32);
    EXPECT_GE(board.width(), 32);
}

// Typed characters reach the key map: '=' returns the fitted built-in skin to its own size.
TEST_F(TrovaskWindow, TypedCharacterChangesTheCellSize) {
    StartWindow();
    CBoardWidget& board = window->Board();
    const QImage fitted = PaintedBoard(board);
    // The window starts on the fitted built-in skin, so '=' changes the painted image.
    QTest::keyClick(&board, '=');
    const QImage ownSize = PaintedBoard(board);
    EXPECT_NE(ownSize, fitted);
    // '*' must restore exactly the first fitted image.
    QTest::keyClick(&board, '*');
    EXPECT_EQ(PaintedBoard(board), fitted) << "'*' fits the board to the window again";
}

} // namespace
