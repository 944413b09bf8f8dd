/*
 * Keyboard shortcuts dialog: a tree list of the binding rows from c_KeyboardDialog, with each
 * row's key kept under KEY_ROLE, two option check boxes and buttons that run the Define key and
 * Define command dialogs. Edits go to the logic object first, and the list is refilled from its
 * Rows() when the logic reports a change, selecting the row the edit concerns. OK commits through
 * the logic's Accept, and every close stores the dialog's size.
 */
#include "app/dialogs/keyboard_dlg.h"

#include "app/dialogs/command_dlg.h"
#include "app/dialogs/hot_key_dlg.h"
#include "app/platform/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSize>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int KEY_ROLE = Qt::UserRole;
// The size of the dialog until the player has given it one.
const QSize FIRST_SIZE(560, 480);

} // namespace

C_DrevKeyboard::C_DrevKeyboard(c_MainController& controller, c_Platform& platform, QWidget* parent)
    : QDialog(parent), logic_(controller, platform) {
    setObjectName("keyboardDialog");
    setWindowTitle(QtString(KEYBOARD_CAPTION));
    auto* layout = new QVBoxLayout(this);

    list_ = new QTreeWidget(this);
    list_->setObjectName("keyList");
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList headers;
    for (const std::string_view header : KEYBOARD_COLUMNS) {
        headers << QtString(header);
    }
    list_->setHeaderLabels(headers);
    layout->addWidget(list_, 1);

    useGlobalKeys_ = new QCheckBox(QtString(USE_GLOBAL_KEYS_TEXT), this);
    useGlobalKeys_->setObjectName("useGlobalKeys");
    useGlobalKeys_->setChecked(logic_.UseGlobalKeys());
    translateCommands_ = new QCheckBox(QtString(TRANSLATE_COMMANDS_TEXT), this);
    translateCommands_->setObjectName("translateCommands");
    translateCommands_->setChecked(logic_.TranslateCommands());
    auto* checks = new QHBoxLayout;
    checks->addWidget(useGlobalKeys_);
    checks->addWidget(translateCommands_);
    layout->addLayout(checks);
    connect(useGlobalKeys_, &QCheckBox::clicked, this, [this](bool on) {
        // When the logic refuses the change, the box goes back to the logic's state.
        if (!logic_.SetUseGlobalKeys(on)) {
            useGlobalKeys_->setChecked(logic_.UseGlobalKeys());
        }
        FillList(0);
    });
    connect(translateCommands_, &QCheckBox::clicked, this, [this](bool on) {
        logic_.SetTranslateCommands(on);
        // Refilling keeps the selected row, or asks for key 0 when none is selected.
        FillList(SelectedKey().value_or(0));
    });

    auto* editing = new QHBoxLayout;
    AddButton(*editing, "New", "newButton", &C_DrevKeyboard::NewKey);
    AddButton(*editing, "Delete", "deleteButton", &C_DrevKeyboard::DeleteKey);
    AddButton(*editing, "Change Command", "changeCommandButton", &C_DrevKeyboard::ChangeCommand);
    AddButton(*editing, "Change key", "changeKeyButton", &C_DrevKeyboard::ChangeKey);
    layout->addLayout(editing);
    auto* files = new QHBoxLayout;
    AddButton(*files, "Default", "defaultButton", &C_DrevKeyboard::ResetToDefaults);
    AddButton(*files, "Export", "exportButton", &C_DrevKeyboard::Export);
    AddButton(*files, "Import", "importButton", &C_DrevKeyboard::Import);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    files->addStretch(1);
    files->addWidget(buttons);
    layout->addLayout(files);
    // The item argument of the double-click is dropped; ChangeCommand works on the selected row.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &C_DrevKeyboard::ChangeCommand);

    // A size kept from an earlier close wins; otherwise the hint is widened to at least FIRST_SIZE
    // in each direction, so a 400 by 520 hint gives 560 by 520.
    if (const std::optional<r_DialogSize> size = logic_.StoredSize()) {
        resize(size->width, size->height);
    } else {
        // The list is what the dialog is for: show a good part of the bindings at once.
        resize(sizeHint().expandedTo(FIRST_SIZE));
    }
    FillList(0);
}

void C_DrevKeyboard::AddButton(QLayout& layout, const char* text, const char* name,
                               void (C_DrevKeyboard::*action)()) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // Keeps Enter from being taken by whichever edit button has the focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    layout.addWidget(button);
}

void C_DrevKeyboard::accept() {
    // Commits the edits before QDialog::accept, which runs done and so stores the size.
    logic_.Accept();
    QDialog::accept();
}

void C_DrevKeyboard::done(int result) {
    // done runs for OK, Cancel, Esc and closing alike, so the size is stored however the dialog
    // ends.
    logic_.StoreSize({width(), height()});
    QDialog::done(result);
}

void C_DrevKeyboard::FillList(uint32_t selectedKey) {
    list_->clear();
    for (const r_KeyboardRow& row : logic_.Rows()) {
        QStringList columns;
        for (const std::string& column : row.columns) {
            columns << QString::fromStdString(column);
        }
        auto* item = new QTreeWidgetItem(list_, columns);
        item->setData(0, KEY_ROLE, row.key);
        // A row is selected only when its key equals selectedKey.
        if (row.key == selectedKey) {
            list_->setCurrentItem(item);
            list_->scrollToItem(item);
        }
    }
    // The last column is left out and keeps the width the header gives it.
    for (int column = 0; column < list_->columnCount() - 1; ++column) {
        list_->resizeColumnToContents(column);
    }
}

std::optional<uint32_t> C_DrevKeyboard::SelectedKey() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    // The list allows one selection, so the first item is the selected one.
    return selected.front()->data(0, KEY_ROLE).toUInt();
}

void C_DrevKeyboard::NewKey() {
    CHotKeyDlg keyDialog(0, this);
    // The list is refilled only when the logic takes the new key, and the new key's row is
    // selected.
    if (keyDialog.exec() == QDialog::Accepted && logic_.NewKey(keyDialog.Code())) {
        FillList(keyDialog.Code());
    }
}

void C_DrevKeyboard::DeleteKey() {
    if (const std::optional<uint32_t> key = SelectedKey(); key && logic_.Delete(*key)) {
        FillList(0);
    }
}

void C_DrevKeyboard::ChangeCommand() {
    const std::optional<uint32_t> key = SelectedKey();
    if (!key) {
        return;
    }
    // at() throws std::out_of_range if the selected key is not in Bindings(), so the rows and the
    // bindings must agree.
    const r_KeyMapping mapping = logic_.Bindings().at(*key);
    CCommandDlg commandDialog(mapping.command, mapping.parameter, logic_.TranslateCommands(), this);
    if (commandDialog.exec() == QDialog::Accepted) {
        logic_.ChangeCommand(*key, commandDialog.Command(), commandDialog.Parameter());
        FillList(*key);
    }
}

void C_DrevKeyboard::ChangeKey() {
    const std::optional<uint32_t> key = SelectedKey();
    if (!key) {
        return;
    }
    CHotKeyDlg keyDialog(*key, this);
    // The key dialog starts on the selected key; on success the row is selected again under its
    // new code.
    if (keyDialog.exec() == QDialog::Accepted && logic_.ChangeKey(*key, keyDialog.Code())) {
        FillList(keyDialog.Code());
    }
}

void C_DrevKeyboard::ResetToDefaults() {
    logic_.ResetToDefaults();
    FillList(0);
}

void C_DrevKeyboard::Export() {
    // Export leaves the bindings as they are, so the list is not refilled.
    logic_.Export();
}

void C_DrevKeyboard::Import() {
    if (logic_.Import()) {
        FillList(0);
    }
}

void RunKeyboardDialog(QWidget& parent, c_MainController& controller, c_Platform& platform) {
    C_DrevKeyboard dialog(controller, platform, &parent);
    // Modal; every change it makes goes through the logic object while it runs.
    dialog.exec();
}
