#pragma once

#include "shell/keyboard_dialog.h"

#include <QDialog>

class c_MainController;
class c_Platform;
class QCheckBox;
class QTreeWidget;

// The Keyboard shortcuts dialog: the list of bindings with the buttons that edit it. It shows
// the dialog's rules (c_KeyboardDialog) and runs the Define key and Define command dialogs for
// them.
class C_DrevKeyboard : public QDialog {
    Q_OBJECT

public:
    C_DrevKeyboard(c_MainController& controller, c_Platform& platform, QWidget* parent);

    void accept() override;
    void done(int result) override;

private:
    void AddButton(QLayout& layout, const char* text, const char* name, void (C_DrevKeyboard::*)());
    void FillList(uint32_t selectedKey);
    // The key of the selected row; nothing when no row is selected.
    std::optional<uint32_t> SelectedKey() const;

    void NewKey();
    void DeleteKey();
    void ChangeCommand();
    void ChangeKey();
    void ResetToDefaults();
    void Export();
    void Import();

    c_KeyboardDialog logic_;
    QTreeWidget* list_ = nullptr;
    QCheckBox* useGlobalKeys_ = nullptr;
    QCheckBox* translateCommands_ = nullptr;
};

// Shows the dialog over the window.
void RunKeyboardDialog(QWidget& parent, c_MainController& controller, c_Platform& platform);
