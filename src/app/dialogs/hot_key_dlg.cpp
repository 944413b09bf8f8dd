/*
 * Define key dialog with a read-only capture field that turns each key press into a code and a
 * one-character field for a typed character; two radio buttons pick which field is live and which
 * one Code() reads.
 */
#include "app/dialogs/hot_key_dlg.h"

#include "app/platform/key_translation.h"
#include "input/hot_key.h"
#include "input/key_codes.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

CHotKeyField::CHotKeyField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

void CHotKeyField::SetCode(uint32_t code) {
    code_ = code;
    setText(QString::fromStdString(HotKeyText(code)));
}

// Keys are taken before the dialog's focus change, default button and Esc see them, and before
// any shortcut.
bool CHotKeyField::event(QEvent* event) {
    // Accepting the override keeps any shortcut from taking the key, so it arrives here as a
    // KeyPress.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress) {
        return QLineEdit::event(event);
    }
    const auto& press = static_cast<const QKeyEvent&>(*event);
    // A press that KeyCode gives 0 for is swallowed and leaves the code and text as they were.
    if (const uint32_t code = KeyCode(press); code != 0) {
        code_ = code | ModifierKeyBit(press.key());
        setText(QString::fromStdString(HotKeyText(code_, press.text().toStdString())));
    }
    // True for every press, so Tab, Enter and Esc never reach the line edit or the dialog.
    return true;
}

CHotKeyDlg::CHotKeyDlg(uint32_t code, QWidget* parent) : QDialog(parent) {
    setObjectName("hotKeyDialog");
    setWindowTitle("Define key");
    auto* layout = new QVBoxLayout(this);
    useHotKey_ = new QRadioButton("Use hotkey", this);
    useHotKey_->setObjectName("useHotKey");
    hotKey_ = new CHotKeyField(this);
    hotKey_->setObjectName("hotKeyField");
    useNormalKey_ = new QRadioButton("Use normal key", this);
    useNormalKey_->setObjectName("useNormalKey");
    normalKey_ = new QLineEdit(this);
    normalKey_->setObjectName("normalKeyField");
    normalKey_->setMaxLength(1);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{useHotKey_, hotKey_, useNormalKey_, normalKey_}) {
        layout->addWidget(widget);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The KEY_CHAR bit marks a character key, shown in the character field; any other code, 0
    // included, goes to the capture field.
    const bool character = (code & KEY_CHAR) != 0;
    if (character) {
        normalKey_->setText(QString::fromStdString(HotKeyText(code)));
    } else {
        hotKey_->SetCode(code);
    }
    (character ? useNormalKey_ : useHotKey_)->setChecked(true);
    // Radio buttons under one parent are exclusive, so a change of either button toggles
    // useHotKey_; the call below sets the first enabled state.
    connect(useHotKey_, &QRadioButton::toggled, this, &CHotKeyDlg::ShowChoice);
    ShowChoice();
}

void CHotKeyDlg::ShowChoice() {
    const bool hotKey = useHotKey_->isChecked();
    hotKey_->setEnabled(hotKey);
    normalKey_->setEnabled(!hotKey);
    (hotKey ? static_cast<QWidget*>(hotKey_) : normalKey_)->setFocus();
}

uint32_t CHotKeyDlg::Code() const {
    if (useHotKey_->isChecked()) {
        return hotKey_->Code();
    }
    const QString typed = normalKey_->text();
    // The field holds at most one character; an empty field gives 0.
    return typed.isEmpty() ? 0 : NormalKeyCode(typed.front().unicode());
}
