#include "app/board_widget.h"
#include "app/level_field.h"
#include "app/platform/qt_settings_backend.h"
#include "app/trovask_dlg.h"
#include "app_test_support.h"

#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QtMath>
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
    std::string Title() const { return window->windowTitle().toStdString(); }
    CLevelField& LevelField() const { return *window->findChild<CLevelField*>(); }

    std::optional<int32_t> StoredInt(std::string_view name) {
        c_QtSettingsBackend settings;
        settings.Open();
        return settings.ReadInt(name);
    }

    TempFolder programFolder;
    std::unique_ptr<CTrovaskDlg> window;
};

// The pixels of the board as the window last painted it.
QImage PaintedBoard(CBoardWidget& board) {
    board.repaint();
    return board.Image().copy();
}

int DistinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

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
    for (int step = 0; step < 3; ++step) {
        Press(Qt::Key_Right);
    }
    EXPECT_TRUE(window->Controller().Finishing());
    EXPECT_EQ(Field(E_FIELD::solution), " Congratulations (but not saved)");
    EXPECT_EQ(Field(E_FIELD::pushes), "Pushes 2");
    EXPECT_EQ(Field(E_FIELD::sessions), "Sessions 1");

    Press(Qt::Key_Left);
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 3") << "no moves during the finish";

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
    Press(Qt::Key_Up, Qt::NoModifier, &field);
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 1");
    EXPECT_TRUE(window->Board().hasFocus());
}

TEST_F(TrovaskWindow, TheBoardHasTheKeysFromTheFirstPressAndAfterEveryLevelLoad) {
    StartWindow();
    Type(Qt::Key_Right);
    Type(Qt::Key_Backspace, Qt::ShiftModifier);
    Type(Qt::Key_Right);
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 1") << "the first keys of the session move the man";
    EXPECT_EQ(Field(E_FIELD::levelNumber), "1");

    // The spin control of the level field loads the next level; the board keeps the keys.
    LevelField().setFocus();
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
    QTest::keyClicks(&field, "99");
    Type(Qt::Key_Return);
    EXPECT_EQ(Title(), "Room");
    EXPECT_EQ(Field(E_FIELD::levelNumber), "3");
    QTest::mouseClick(&field, Qt::LeftButton);
    field.selectAll();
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
    LevelField().stepBy(-2);
    WaitForRest();
    EXPECT_EQ(Title(), "Corridor - Ann");
}

TEST_F(TrovaskWindow, BookmarksAreSetWithCtrlAndADigitAndReachedWithTheDigit) {
    StartWindow();
    Press(Qt::Key_Right, Qt::AltModifier);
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
    EXPECT_EQ(settings.ReadString("collectionFname"), COLLECTION_FILE);

    // The next start comes back to the same level with its moves replayed.
    StartWindow("");
    EXPECT_EQ(Title(), "Room");
    EXPECT_EQ(Field(E_FIELD::moves), "Moves 1");
    EXPECT_EQ(window->geometry(), QRect(40, 60, 700, 500));
}

// Drops a local file on the window as a file manager would.
void DropFile(QWidget& window, const std::filesystem::path& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

TEST_F(TrovaskWindow, DroppedFileOpensAsTheCollection) {
    StartWindow();
    DropFile(*window, programFolder / OTHER_FILE);
    WaitForRest();
    EXPECT_EQ(Title(), "Elsewhere");
    EXPECT_EQ(Field(E_FIELD::levelCount), "of 1");
    EXPECT_TRUE(window->Board().hasFocus());
}

TEST_F(TrovaskWindow, DroppedImageBecomesTheSkin) {
    StartWindow();
    const QImage before = PaintedBoard(window->Board());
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
    for (const char* file : {"highcontrast.png", "pastel.png"}) {
        std::filesystem::copy_file(std::filesystem::path(DREVALON_DATA) / "skins" / file,
                                   skins / file);
    }
    StartWindow();
    Press(Qt::Key_S);
    const QImage chosen = PaintedBoard(window->Board());
    EXPECT_TRUE(window->close());

    StartWindow("");
    EXPECT_EQ(window->Controller().SkinSlot(), 7);
    EXPECT_EQ(window->Controller().SkinFiles()[6], (skins / "highcontrast.png").string());
    EXPECT_EQ(PaintedBoard(window->Board()), chosen);
    Press(Qt::Key_S);
    EXPECT_EQ(window->Controller().SkinFiles()[6], (skins / "pastel.png").string())
        << "the step goes on from the remembered place in the folder";
}

// The combo's entries as shown, and the chosen one.
std::vector<std::string> ComboEntries(const QComboBox& combo) {
    std::vector<std::string> entries;
    for (int i = 0; i < combo.count(); ++i) {
        entries.push_back(combo.itemText(i).toStdString());
    }
    return entries;
}

TEST_F(TrovaskWindow, CollectionComboListsThePlayedCollectionFirstAndOpensItsEntries) {
    {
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

    const auto choose = [&](int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        WaitForRest();
    };
    choose(1);
    EXPECT_EQ(Title(), "Elsewhere");
    expectCombo(OTHER_FILE, COLLECTION_FILE);
    choose(3);
    EXPECT_EQ(Title(), "Elsewhere") << "validating is not opening";
    expectCombo(OTHER_FILE, COLLECTION_FILE);

    DropFile(*window, programFolder / COLLECTION_FILE);
    WaitForRest();
    EXPECT_EQ(Title(), "Corridor - Ann");
    expectCombo(COLLECTION_FILE, OTHER_FILE);
    choose(1);
    EXPECT_TRUE(window->close());

    StartWindow("");
    combo = window->findChild<QComboBox*>("collectionCombo");
    EXPECT_EQ(Title(), "Elsewhere");
    expectCombo(OTHER_FILE, COLLECTION_FILE);
}

TEST_F(TrovaskWindow, InstantMoveButtonMakesUndoInstantAndIsRememberedAtTheNextStart) {
    StartWindow();
    auto* button = window->findChild<QToolButton*>("instantMoveButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isCheckable());
    EXPECT_FALSE(button->isChecked());
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    Press(Qt::Key_Left);
    // One tick of the undo, before the window's timer could run another one.
    const auto undoOneTick = [this] {
        QTest::sendKeyEvent(QTest::Click, &window->Board(), Qt::Key_Backspace, QString(),
                            Qt::NoModifier);
        window->Controller().Tick();
        return Field(E_FIELD::moves);
    };
    EXPECT_EQ(undoOneTick(), "Moves 2") << "without instant move the undo shows each step";
    WaitForRest();
    Press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(Field(E_FIELD::moves), "Moves 3");

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(window->Controller().Flags().instantMove);
    EXPECT_EQ(undoOneTick(), "Moves 1") << "the walk back and the push in one tick";
    WaitForRest();

    EXPECT_TRUE(window->close());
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
    EXPECT_EQ(start.width(), qCeil(board.width() * ratio));
    EXPECT_EQ(start.height(), qCeil(board.height() * ratio));
    EXPECT_GT(DistinctColours(start), 4) << "the board is drawn from the skin's tiles";

    Press(Qt::Key_Right);
    const QImage moved = PaintedBoard(board);
    EXPECT_NE(moved, start);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(PaintedBoard(board), start) << "undo paints the start again";
}

// Typed characters reach the key map: '=' returns the fitted built-in skin to its own size.
TEST_F(TrovaskWindow, TypedCharacterChangesTheCellSize) {
    StartWindow();
    CBoardWidget& board = window->Board();
    const QImage fitted = PaintedBoard(board);
    QTest::keyClick(&board, '=');
    const QImage ownSize = PaintedBoard(board);
    EXPECT_NE(ownSize, fitted);
    QTest::keyClick(&board, '*');
    EXPECT_EQ(PaintedBoard(board), fitted) << "'*' fits the board to the window again";
}

} // namespace
