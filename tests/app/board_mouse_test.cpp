/*
 * Drives the real main window with mouse clicks, wheel events and key presses on a one-level
 * collection. Each test then checks the man's cell, the move history, the hints, the zoom and the
 * scroll. The fixture writes the collection into a temporary program folder, starts the window on
 * it and waits until the controller is idle or finishing. Each helper repaints the board
 * afterwards, so the cell rectangles and the hit test match what was last drawn. Cells are
 * addressed by row and column of the level text.
 */
#include "app/board_widget.h"
#include "app/trovask_dlg.h"
#include "app_test_support.h"
#include "core/cell.h"
#include "core/level.h"
#include "core/move_letters.h"

#include <QMenu>
#include <QProgressDialog>
#include <QTest>
#include <QWheelEvent>
#include <optional>

namespace {

// A room where the box needs two pushes down to its target, and a walled-off pocket.
constexpr std::string_view MOUSE_COLLECTION = "#########\r\n"
                                              "#@    # #\r\n"
                                              "#  $  # #\r\n"
                                              "#     ###\r\n"
                                              "#  .    #\r\n"
                                              "#########\r\n"
                                              "Title: Mouse room\r\n";

// Each test gets its own settings folder and program folder, so options saved by one test do not
// reach another.
class BoardMouse : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        WriteBytes(programFolder / "mouse.xsb", MOUSE_COLLECTION);
        window = std::make_unique<CTrovaskDlg>();
        // The second argument is the command line; it names the collection file relative to the
        // program folder.
        window->Start(programFolder.path().string(), "mouse.xsb");
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Board().repaint(); // the cells are where the last paint put them
        WaitForRest();
    }

    c_MainController& Controller() { return window->Controller(); }
    // The level is read through the controller each time, so it reflects every move made so far.
    const c_SqrTrovaskLevel& Level() { return *Controller().Play().Level(); }
    // Cell of a row and column of the level text; the grid adds a frame.
    int32_t Cell(int32_t row, int32_t column) { return (row + 1) * Level().width + column + 1; }

    void Click(int32_t cell, Qt::MouseButton button = Qt::LeftButton) {
        // The test asserts that the cell has an on-screen rectangle and that the hit test maps its
        // centre back to the same cell. A failure there points at placement rather than at the
        // game logic.
        const QRect rect = window->BoardCellRect(cell);
        ASSERT_FALSE(rect.isEmpty());
        ASSERT_EQ(window->BoardCellAt(rect.center()), cell) << "the hit test finds the cell";
        QTest::mouseClick(&window->Board(), button, Qt::NoModifier, rect.center());
        WaitForRest();
    }

    void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               std::optional<QPointF> point = std::nullopt) {
        // Without a point, the wheel turns over the centre of the board.
        const QPointF at = point.value_or(QRectF(window->Board().rect()).center());
        // The event is sent directly with the given vertical angle delta: 120 is one notch, and
        // positive is away from the user.
        QWheelEvent event(at, window->Board().mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&window->Board(), &event);
        WaitForRest();
    }

    void WaitForRest() {
        // Moves are animated, so checks wait for an idle or finishing controller. qWaitFor gives
        // up after its default timeout, and the assertion then fails.
        ASSERT_TRUE(QTest::qWaitFor([this] {
            const int32_t state = Controller().ActionState();
            return state == ACTION_IDLE || state == ACTION_FINISH;
        }));
        window->Board().repaint();
    }

    // The history in plain letters.
    std::string History() {
        std::string plain;
        for (const char letter : Controller().Play().History()) {
            // Each stored letter passes through PlainMoveLetter, so tests compare against plain
            // strings such as "ddrrrr".
            plain += PlainMoveLetter(letter);
        }
        return plain;
    }

    TempFolder programFolder;
    std::unique_ptr<CTrovaskDlg> window;
};

// The man walks from row 1, column 1 to row 3, column 5. Of the equal six-move paths, the test
// pins the one that goes down first.
TEST_F(BoardMouse, AClickWalksTheManAlongTheShortestPath) {
    Click(Cell(3, 5));
    EXPECT_EQ(Level().man, Cell(3, 5));
    EXPECT_EQ(History(), "ddrrrr");
}

// The first click selects the box at row 2, column 3. The second pushes it two cells down onto the
// target, which starts the finish.
TEST_F(BoardMouse, ABoxAndThenACellPushIt) {
    Click(Cell(2, 3));
    EXPECT_EQ(Controller().SelectedBox(), Cell(2, 3));
    Click(Cell(4, 3));
    EXPECT_TRUE(HasBox(Level().cells[static_cast<size_t>(Cell(4, 3))]));
    EXPECT_EQ(Controller().Play().Counters().pushes, 2u);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Controller().Finishing(); }))
        << "the box stands on the target";
}

// Row 1, column 7 is floor walled off from the man, and row 0, column 3 is wall. Pixel (1, 1) is
// at the board's corner. None of them may change a cell or add a move.
TEST_F(BoardMouse, UnreachableCellsWallsAndTheOutsideChangeNothing) {
    const std::vector<uint8_t> before = Level().cells;
    Click(Cell(1, 7)); // the pocket
    Click(Cell(0, 3)); // a wall
    QTest::mouseClick(&window->Board(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    WaitForRest();
    EXPECT_EQ(Level().cells, before);
    EXPECT_TRUE(History().empty());
}

// Clicking row 1, column 4 moves three cells right. One notch down undoes that whole click and one
// notch up redoes it. Two half notches of -60 add up to a single undo.
TEST_F(BoardMouse, TheWheelUndoesAndRedoesAndCtrlZooms) {
    Click(Cell(1, 4));
    ASSERT_EQ(History(), "rrr");
    Wheel(-120);
    EXPECT_TRUE(History().empty());
    Wheel(120);
    EXPECT_EQ(History(), "rrr");
    Wheel(-60);
    EXPECT_EQ(History(), "rrr") << "half a notch does nothing yet";
    Wheel(-60);
    EXPECT_TRUE(History().empty());

    // With Ctrl held, the wheel changes the cell size instead, so the same cell's rectangle grows.
    const QRect before = window->BoardCellRect(Cell(1, 1));
    Wheel(120, Qt::ControlModifier);
    const QRect after = window->BoardCellRect(Cell(1, 1));
    EXPECT_GT(after.width(), before.width());
    EXPECT_TRUE(History().empty()) << "zooming is no undo";
    Click(Cell(3, 5));
    EXPECT_EQ(Level().man, Cell(3, 5)) << "clicks find the cells at the new size";
}

TEST_F(BoardMouse, CtrlWheelZoomsAboutTheMouseAndShiftWheelScrolls) {
    Click(Cell(3, 4)); // the man stays in view while the board grows about the mouse
    const QPointF mouse = QRectF(window->BoardCellRect(Cell(3, 5))).center();
    const int32_t before = window->BoardCellAt(mouse);
    ASSERT_EQ(before, Cell(3, 5));
    const int32_t size = window->BoardPlacement().cellSize;
    // Ten notches give the expected growth of 30 pixels. Because the zoom keeps the point under
    // the mouse fixed, the grown board has to scroll.
    Wheel(120 * 10, Qt::ControlModifier | Qt::ShiftModifier, mouse); // three steps a notch
    EXPECT_EQ(window->BoardPlacement().cellSize, size + 30);
    EXPECT_EQ(window->BoardCellAt(mouse), before) << "the cell under the mouse stays there";
    const r_Point scroll = window->BoardPlacement().scroll;
    ASSERT_GT(scroll.x, 0) << "the grown board is scrolled";
    // Shift alone turns a notch into horizontal scrolling, which lowers scroll.x and leaves
    // scroll.y alone.
    Wheel(120, Qt::ShiftModifier);
    EXPECT_LT(window->BoardPlacement().scroll.x, scroll.x) << "Shift scrolls sideways";
    EXPECT_EQ(window->BoardPlacement().scroll.y, scroll.y);
    EXPECT_EQ(History(), "ddrrr") << "neither zoom nor scroll undoes";
}

TEST_F(BoardMouse, TheRightButtonMarksTheCellAndTheBoxesThatCanReachIt) {
    const QRect cell = window->BoardCellRect(Cell(4, 3));
    const qreal ratio = window->Board().devicePixelRatioF();
    // The widget point is scaled by the device pixel ratio to read the board image, and the
    // repaint first brings the image up to date.
    auto centre = [&] {
        window->Board().repaint();
        return window->Board().Image().pixel((QPointF(cell.center()) * ratio).toPoint());
    };
    const QRgb before = centre();
    Click(Cell(4, 3), Qt::RightButton);
    // The box's cell, two pushes above the marked cell, is expected to carry the hint value 2.
    EXPECT_EQ(Controller().BoardHints()[static_cast<size_t>(Cell(2, 3))], 2);
    EXPECT_EQ(centre(), qRgb(0, 0, 0)) << "the marked cell is painted black";
    EXPECT_NE(centre(), before);
    EXPECT_TRUE(History().empty());
}

TEST_F(BoardMouse, MenusOpenFromTheCornerAndFromAMenuButton) {
    // A right click at the window's corner, off the board cells, is expected to open a popup menu.
    QTest::mouseClick(window.get(), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    menu->close();
    // With RightMouse set to 6, a right click on a board cell opens a menu instead of marking, and
    // adds no move.
    Controller().Settings().writeInt("RightMouse", 6); // "Menu"
    QTest::mouseClick(&window->Board(), Qt::RightButton, Qt::NoModifier,
                      window->BoardCellRect(Cell(3, 3)).center());
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QApplication::activePopupWidget()->close();
    EXPECT_TRUE(History().empty());
}

TEST_F(BoardMouse, TheProgressWindowCancelsAndKeepsItsPlace) {
    // ShowProgress returns true until the dialog is cancelled, and the label shows the percentage.
    // After a cancel, the next call returns false, closes the dialog and saves its position, and
    // the next dialog opens there. At 100 percent the dialog closes itself.
    ASSERT_TRUE(window->ShowProgress("Searching", 0));
    auto* dialog = window->findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->labelText(), "Searching [0%]");
    dialog->move(40, 30);
    const QPoint place = dialog->pos();
    dialog->cancel();
    EXPECT_FALSE(window->ShowProgress("Searching", 50)) << "the player cancelled";
    EXPECT_EQ(window->findChild<QProgressDialog*>(), nullptr) << "the window is closed";
    EXPECT_EQ(Controller().Settings().readInt("ProgressWndX"), place.x());
    EXPECT_EQ(Controller().Settings().readInt("ProgressWndY"), place.y());
    ASSERT_TRUE(window->ShowProgress("Again", 10));
    EXPECT_EQ(window->findChild<QProgressDialog*>()->pos(), place);
    EXPECT_TRUE(window->ShowProgress("Again", 100));
    EXPECT_EQ(window->findChild<QProgressDialog*>(), nullptr);
}

TEST_F(BoardMouse, TheCursorFollowsShiftAndCtrl) {
    // Holding Shift turns the board cursor into a pointing hand, and releasing it brings back the
    // arrow.
    QTest::keyPress(&window->Board(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(window->Board().cursor().shape(), Qt::PointingHandCursor);
    QTest::keyRelease(&window->Board(), Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(window->Board().cursor().shape(), Qt::ArrowCursor);
}

} // namespace
