#include "app/board_widget.h"
#include "app/platform/qt_text.h"
#include "app/trovask_dlg.h"
#include "core/level.h"
#include "ui/board_geometry.h"

#include <QMenu>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// One notch of an ordinary wheel.
constexpr int WHEEL_NOTCH = 120;
// Cell size steps of a Ctrl+wheel notch, and with Shift held too.
constexpr int ZOOM_STEP = 1;
constexpr int FAST_ZOOM_STEP = 3;
constexpr std::string_view PROGRESS_X = "ProgressWndX";
constexpr std::string_view PROGRESS_Y = "ProgressWndY";
// The square in the window's top-left corner that opens the menu.
constexpr int MENU_CORNER = 16;

std::optional<E_MOUSE_BUTTON> BoardButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return E_MOUSE_BUTTON::left;
    case Qt::MiddleButton:
        return E_MOUSE_BUTTON::middle;
    case Qt::RightButton:
        return E_MOUSE_BUTTON::right;
    default:
        return std::nullopt;
    }
}

c_Platform::r_Modifiers ModifiersOf(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

} // namespace

// The board is painted in device pixels; the mouse speaks in the widget's own pixels.
int32_t CTrovaskDlg::BoardCellAt(QPointF point) const {
    const c_SqrTrovaskLevel* level = controller_->Play().Level();
    if (level == nullptr) {
        return -1;
    }
    const qreal ratio = board_->devicePixelRatioF();
    const r_Point device{static_cast<int32_t>(std::floor(point.x() * ratio)),
                         static_cast<int32_t>(std::floor(point.y() * ratio))};
    const std::optional<r_Point> cell =
        CellAt(device, placement_.origin, placement_.cellSize, level->width, level->height);
    return cell ? cell->y * level->width + cell->x : -1;
}

QRect CTrovaskDlg::BoardCellRect(int32_t cell) const {
    const c_SqrTrovaskLevel* level = controller_->Play().Level();
    const int32_t size = placement_.cellSize;
    if (level == nullptr || size <= 0 || cell < 0 || level->width <= 0) {
        return {};
    }
    const qreal ratio = board_->devicePixelRatioF();
    const QPointF corner(placement_.origin.x + (cell % level->width - 1) * size,
                         placement_.origin.y + (cell / level->width - 1) * size);
    return QRectF(corner / ratio, QSizeF(size, size) / ratio).toRect();
}

void CTrovaskDlg::BoardMousePress(const QMouseEvent& event) {
    board_->setFocus();
    const std::optional<E_MOUSE_BUTTON> button = BoardButton(event.button());
    if (!button) {
        return;
    }
    const E_BOARD_CLICK click = controller_->BoardMouseDown(*button, BoardCellAt(event.position()),
                                                            ModifiersOf(event.modifiers()));
    if (click == E_BOARD_CLICK::openMenu) {
        menu_->popup(event.globalPosition().toPoint());
    }
    ShowControllerStates();
}

void CTrovaskDlg::BoardMouseRelease(const QMouseEvent& event) {
    const std::optional<E_MOUSE_BUTTON> button = BoardButton(event.button());
    if (!button) {
        return;
    }
    controller_->BoardMouseUp(*button, BoardCellAt(event.position()),
                              ModifiersOf(event.modifiers()));
    ShowControllerStates();
}

// Whole notches act; a finer wheel adds up its turns until they make one.
void CTrovaskDlg::BoardWheel(const QWheelEvent& event) {
    // Some platforms turn the wheel sideways while Alt or Shift is held.
    const QPoint delta = event.angleDelta();
    wheelRest_ += delta.y() != 0 ? delta.y() : delta.x();
    const int notches = wheelRest_ / WHEEL_NOTCH;
    wheelRest_ %= WHEEL_NOTCH;
    if (notches == 0) {
        return;
    }
    const c_Platform::r_Modifiers modifiers = ModifiersOf(event.modifiers());
    switch (controller_->BoardWheel(notches, modifiers)) {
    case E_WHEEL_USE::zoom: {
        const int step = modifiers.shift ? FAST_ZOOM_STEP : ZOOM_STEP;
        const QPointF mouse = event.position() * board_->devicePixelRatioF();
        ZoomAbout(static_cast<int16_t>(notches * step),
                  {static_cast<int32_t>(mouse.x()), static_cast<int32_t>(mouse.y())});
        controller_->RefreshTitle();
        TellSkinState();
        InvalidateBoard();
        break;
    }
    case E_WHEEL_USE::scroll: {
        // Shift moves the board sideways, Alt up and down; a turn away from the user goes back.
        QScrollBar* bar = modifiers.shift ? horizontalScroll_ : verticalScroll_;
        bar->setValue(bar->value() - notches * bar->singleStep());
        break;
    }
    case E_WHEEL_USE::undoRedo:
        ShowControllerStates();
        break;
    }
}

// A right or middle click in the window's top-left corner, above the board, opens the menu
// there.
void CTrovaskDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool menuButton =
        event->button() == Qt::RightButton || event->button() == Qt::MiddleButton;
    if (menuButton && at.x() < MENU_CORNER && at.y() < MENU_CORNER && at.y() < board_->y()) {
        menu_->popup(mapToGlobal(QPoint(0, 0)));
        return;
    }
    QWidget::mousePressEvent(event);
}

// Shift walks or selects whatever the left button's action; Ctrl turns the wheel into zoom.
void CTrovaskDlg::ShowBoardCursor(Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (ctrl && shift) {
        shape = Qt::CrossCursor;
    } else if (ctrl) {
        shape = Qt::SizeAllCursor;
    } else if (shift) {
        shape = Qt::PointingHandCursor;
    }
    board_->setCursor(shape);
}

// The progress window opens where the player left it last ("ProgressWndX", "ProgressWndY").
bool CTrovaskDlg::ShowProgress(std::string_view text, int32_t percent) {
    c_SettingsStore& settings = controller_->Settings();
    if (!progress_ && percent < 100) {
        progress_ = std::make_unique<QProgressDialog>(this);
        progress_->setCancelButtonText(QStringLiteral("Cancel"));
        progress_->setRange(0, 100);
        progress_->setMinimumDuration(0);
        progress_->setWindowModality(Qt::WindowModal);
        const std::optional<int32_t> x = settings.readInt(PROGRESS_X);
        const std::optional<int32_t> y = settings.readInt(PROGRESS_Y);
        if (x && y) {
            progress_->move(*x, *y);
        }
    }
    if (!progress_) {
        return true;
    }
    progress_->setLabelText(QStringLiteral("%1 [%2%]").arg(QtString(text)).arg(percent));
    progress_->setValue(std::min(percent, 100));
    const bool cancelled = progress_->wasCanceled();
    if (cancelled || percent >= 100) {
        settings.writeInt(PROGRESS_X, progress_->x());
        settings.writeInt(PROGRESS_Y, progress_->y());
        progress_.reset();
    }
    return !cancelled;
}
