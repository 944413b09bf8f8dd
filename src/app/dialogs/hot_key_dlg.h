#pragma once

#include <QDialog>
#include <QLineEdit>
#include <cstdint>

class QRadioButton;

// The key-capture field: every key pressed in it, Tab, Enter and Esc included, becomes the key
// code with the modifiers held, and the field shows it.
class CHotKeyField : public QLineEdit {
    Q_OBJECT

public:
    explicit CHotKeyField(QWidget* parent);

    uint32_t Code() const { return code_; }
    void SetCode(uint32_t code);

protected:
    bool event(QEvent* event) override;

private:
    uint32_t code_ = 0;
};

// The Define key dialog: "Use hotkey" takes a key pressed in the capture field, "Use normal key"
// a character typed into the character field. OK gives the key code.
class CHotKeyDlg : public QDialog {
    Q_OBJECT

public:
    // Starts on the key of the row being changed; 0 for a new key.
    CHotKeyDlg(uint32_t code, QWidget* parent);

    // The key chosen; 0 when none was.
    uint32_t Code() const;

private:
    void ShowChoice();

    QRadioButton* useHotKey_ = nullptr;
    QRadioButton* useNormalKey_ = nullptr;
    CHotKeyField* hotKey_ = nullptr;
    QLineEdit* normalKey_ = nullptr;
};
