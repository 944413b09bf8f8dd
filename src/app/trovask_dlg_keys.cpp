#include "app/board_widget.h"
#include "app/level_field.h"
#include "app/platform/key_translation.h"
#include "app/trovask_dlg.h"
#include "input/key_codes.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Virtual keys that never reach the window's own handling: Alt would activate a menu bar and
// Esc would close the window.
constexpr uint32_t VK_ALT = 18;
constexpr uint32_t VK_LEFT_ALT = 164;
constexpr uint32_t VK_RIGHT_ALT = 165;

bool IsAlwaysConsumed(uint32_t virtualKey) {
    return virtualKey == VK_ALT || virtualKey == VK_LEFT_ALT || virtualKey == VK_RIGHT_ALT ||
           virtualKey == VK_ESCAPE;
}

// The low byte of a virtual key that can stand in a key map: 0 and 255 never do.
bool IsMappableKey(uint32_t virtualKey) {
    const uint32_t lowByte = virtualKey & 0xFF;
    return lowByte != 0 && lowByte != 0xFF;
}

bool IsDigitKey(int key) {
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

bool IsEditingKey(int key) {
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// Ctrl or Alt alone makes a key a command key; both together are AltGr on some systems, which
// types characters.
bool TypesCharacters(Qt::KeyboardModifiers modifiers) {
    return modifiers.testFlag(Qt::ControlModifier) == modifiers.testFlag(Qt::AltModifier);
}

} // namespace

bool CTrovaskDlg::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::MouseButtonPress) {
        return false;
    }
    // Popups, message boxes and dialogs are windows of their own and keep their keys.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) {
        return false;
    }
    switch (type) {
    case QEvent::KeyPress:
        return HandleKeyPress(static_cast<const QKeyEvent&>(*event), widget);
    case QEvent::KeyRelease:
        FollowModifiers(static_cast<const QKeyEvent&>(*event));
        return false;
    default:
        return HandleExtraMouseButton(static_cast<const QMouseEvent&>(*event));
    }
}

// An event that a control ignores goes on to its parent and passes here again; every step
// below either consumes the key or gives the same result the second time.
bool CTrovaskDlg::HandleKeyPress(const QKeyEvent& event, QWidget* target) {
    FollowModifiers(event);
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();

    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QComboBox* list = modifiers.testFlag(Qt::ControlModifier) ? collectionCombo_
                          : modifiers.testFlag(Qt::ShiftModifier) ? playerCombo_
                                                                  : nullptr;
        if (list != nullptr && list->isEnabled()) {
            list->setFocus();
            list->showPopup();
        } else {
            board_->setFocus();
        }
        return true;
    }
    const bool inLevelField = target == levelField_ || levelField_->isAncestorOf(target);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        board_->setFocus();
        if (inLevelField && controller_->LoadTypedLevel()) {
            ShowControllerStates();
        } else if (controller_->Finishing()) {
            Dispatch(E_COMMAND::loadLevel, 1);
        }
        return true;
    }

    if (inLevelField && StaysInLevelField(event)) {
        return false;
    }
    if (MovesFocusToBoard(event, inLevelField)) {
        board_->setFocus();
    }

    const uint32_t virtualKey = VirtualKey(key, modifiers);
    if (IsMappableKey(virtualKey) &&
        DispatchKeyCode(ModifierBits(modifiers) | (virtualKey & 0xFF))) {
        return true;
    }
    if (IsAlwaysConsumed(virtualKey)) {
        return true;
    }
    return DispatchCharacters(event);
}

// Digits and the keys that edit a number.
bool CTrovaskDlg::StaysInLevelField(const QKeyEvent& event) const {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::AltModifier) ||
        modifiers.testFlag(Qt::MetaModifier)) {
        return false;
    }
    const int key = event.key();
    return IsDigitKey(key) || IsEditingKey(key);
}

bool CTrovaskDlg::MovesFocusToBoard(const QKeyEvent& event, bool inLevelField) const {
    const int key = event.key();
    return key != Qt::Key_Control && !(inLevelField && key == Qt::Key_Shift);
}

bool CTrovaskDlg::DispatchKeyCode(uint32_t code) {
    const r_KeyMapping* mapping = controller_->ActiveKeyMap().find(code);
    if (mapping == nullptr) {
        return false;
    }
    Dispatch(mapping->command, mapping->parameter);
    return true;
}

bool CTrovaskDlg::DispatchCharacters(const QKeyEvent& event) {
    if (!TypesCharacters(event.modifiers())) {
        return false;
    }
    bool dispatched = false;
    for (const QChar character : event.text()) {
        if (character.isPrint()) {
            dispatched = DispatchKeyCode(CharacterKeyCode(character.unicode())) || dispatched;
        }
    }
    return dispatched;
}

bool CTrovaskDlg::HandleExtraMouseButton(const QMouseEvent& event) {
    const uint32_t virtualKey = MouseButtonVirtualKey(event.button());
    if (virtualKey == 0) {
        return false;
    }
    DispatchKeyCode(ModifierBits(event.modifiers()) | virtualKey);
    return true;
}

// Qt gives the modifiers as they are after the event, also for a modifier key's own event.
// The modifiers of a key event are those held before it on some platforms: a Shift or Ctrl key
// itself counts as held from its press to its release.
void CTrovaskDlg::FollowModifiers(const QKeyEvent& event) {
    Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool pressed = event.type() == QEvent::KeyPress;
    if (event.key() == Qt::Key_Shift) {
        modifiers.setFlag(Qt::ShiftModifier, pressed);
    } else if (event.key() == Qt::Key_Control) {
        modifiers.setFlag(Qt::ControlModifier, pressed);
    }
    controller_->SetSpeedUp(
        {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier)});
    ShowBoardCursor(modifiers);
}
