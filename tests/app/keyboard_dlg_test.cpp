// The Keyboard shortcuts dialog in the real window, worked as a person works it: the menu opens
// it, the Define key dialog captures a key, the Define command dialog gives it a command, and the
// key then plays in the window, also after a restart and after an export, a reset and an import.

#include "app/board_widget.h"
#include "app/dialogs/command_dlg.h"
#include "app/dialogs/hot_key_dlg.h"
#include "app/dialogs/keyboard_dlg.h"
#include "app/trovask_dlg.h"
#include "app_test_support.h"
#include "modal_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace {

using E_FIELD = c_Platform::E_FIELD;

// The level the window opens on; a move made in it shows up in the Moves field, which is how the
// tests see whether a key played.
constexpr std::string_view CORRIDOR = "#########\r\n"
                                      "#@  $  .#\r\n"
                                      "#########\r\n"
                                      "Title: Long corridor\r\n";

// ASSERT_NE returns only from Click, so a missing button fails the test but the caller's lambda
// goes on.
void Click(QWidget& dialog, const char* button) {
    auto* found = dialog.findChild<QPushButton*>(button);
    ASSERT_NE(found, nullptr) << button;
    QTest::mouseClick(found, Qt::LeftButton);
}

// The Define key dialog: the key pressed in the capture field, then OK.
void DefineKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // Arms a timer before the caller clicks New; the body runs once the dialog is the active modal
    // widget.
    OnNextModal<CHotKeyDlg>([key, modifiers](CHotKeyDlg& dialog) {
        auto* field = dialog.findChild<CHotKeyField*>("hotKeyField");
        QTest::keyClick(field, key, modifiers);
        dialog.accept();
    });
}

// The Define command dialog: the command chosen by its shown name and the parameter typed.
void DefineCommand(const QString& name, const QString& parameter) {
    OnNextModal<CCommandDlg>([name, parameter](CCommandDlg& dialog) {
        auto* list = dialog.findChild<QComboBox*>("commandList");
        // findText matches the shown name exactly; -1 means no such command, and the assertion
        // reports the name.
        const int index = list->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        list->setCurrentIndex(index);
        auto* field = dialog.findChild<QLineEdit*>("parameterField");
        // selectAll makes the typed text replace any parameter already shown instead of being
        // appended to it.
        field->selectAll();
        QTest::keyClicks(field, parameter);
        dialog.accept();
    });
}

// Each row is flattened to its column texts joined by '|', so a whole binding compares as one
// string such as CTRL_Q_ROW.
QStringList RowTexts(C_DrevKeyboard& dialog) {
    QStringList rows;
    auto* list = dialog.findChild<QTreeWidget*>("keyList");
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* item = list->topLevelItem(index);
        QStringList columns;
        for (int column = 0; column < item->columnCount(); ++column) {
            columns << item->text(column);
        }
        rows << columns.join('|');
    }
    return rows;
}

// Only the first selected item counts; an empty string means nothing is selected.
QString SelectedRow(C_DrevKeyboard& dialog) {
    const QList<QTreeWidgetItem*> selected =
        dialog.findChild<QTreeWidget*>("keyList")->selectedItems();
    if (selected.isEmpty()) {
        return {};
    }
    QStringList columns;
    for (int column = 0; column < selected.front()->columnCount(); ++column) {
        columns << selected.front()->text(column);
    }
    return columns.join('|');
}

// The row Ctrl+Q shows once bound, in RowTexts' form: the blank columns are those this binding
// leaves empty, and the command with its parameter comes last.
constexpr const char* CTRL_Q_ROW = "|Ctrl|||'Q'|make a move 2";

// SetUp writes the level and creates a player file before any window starts, so each test begins
// from the same files in its own folder.
class KeyboardWindow : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        WriteBytes(programFolder / "corridor.xsb", CORRIDOR);
        playerFile = (programFolder / "ann.TrovInfo").string();
        // creator only makes the file and is gone at the end of SetUp; OpenPlayer later opens that
        // file with a new player.
        c_TrovaskPlayer creator(counts);
        ASSERT_EQ(creator.Create(playerFile), TROV_OPEN_OK);
    }

    void StartWindow() { StartActiveWindow(window, programFolder.path(), "corridor.xsb"); }

    // The player file becomes the current player, as choosing the player does.
    void OpenPlayer() {
        // The player takes the window controller's retention counts, not the fixture's counts used
        // to create the file.
        auto player = std::make_unique<c_TrovaskPlayer>(window->Controller().RetentionCounts());
        ASSERT_EQ(player->Open(playerFile, TROV_OPEN), TROV_OPEN_OK);
        window->Controller().SetPlayer(std::move(player));
    }

    void Restart() {
        // The window is closed before it is destroyed, and a new one starts in the same folder, so
        // anything kept must come from disk.
        window->close();
        window.reset();
        StartWindow();
    }

    // A key pressed on the board, then the timer's time to play what it asked for.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&window->Board(), key, modifiers);
        // keyClick only queues the key; waiting for an idle controller with an empty key queue
        // means the next Moves() reads the finished result.
        ASSERT_TRUE(QTest::qWaitFor([this] {
            return window->Controller().ActionState() == ACTION_IDLE &&
                   window->Controller().KeyQueue().empty();
        }));
    }

    // The Moves field text, e.g. "Moves 1" after one step.
    std::string Moves() { return window->FieldText(E_FIELD::moves); }

    // F10 shows the menu and its letter y chooses "Keyboard"; `use` works the dialog and must
    // close it.
    void UseKeyboardDialog(const std::function<void(C_DrevKeyboard&)>& use) {
        // used is set only after `use` returns, so the wait below covers the whole dialog session.
        bool used = false;
        OnNextModal<C_DrevKeyboard>([&](C_DrevKeyboard& dialog) {
            use(dialog);
            used = true;
        });
        QTest::keyClick(&window->Board(), Qt::Key_F10);
        QMenu* menu = window->findChild<QMenu*>();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QTest::keyClick(menu, Qt::Key_Y);
        // Up to 10000 ms; OnNextModal alone polls about 3 s (300 tries every 10 ms) before
        // reporting that no dialog came up.
        ASSERT_TRUE(QTest::qWaitFor([&used] { return used; }, 10000));
        // No modal left means `use` closed the Keyboard dialog and every dialog it opened.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    // New, Ctrl+Q, then Change Command to one step right.
    static void BindCtrlQ(C_DrevKeyboard& dialog) {
        // Each helper arms its timer before the button that opens its dialog is clicked, as
        // OnNextModal requires.
        DefineKey(Qt::Key_Q, Qt::ControlModifier);
        Click(dialog, "newButton");
        // Right after New the command column is empty until Change Command fills it.
        EXPECT_EQ(SelectedRow(dialog), "|Ctrl|||'Q'|") << "the new key waits for its command";
        DefineCommand("make a move", "2");
        Click(dialog, "changeCommandButton");
        EXPECT_EQ(SelectedRow(dialog), CTRL_Q_ROW);
    }

    // Declared first, so it is destroyed last, after window, and the folder outlives the window
    // that uses it.
    TempFolder programFolder;
    std::string playerFile;
    // Used only to create the player file in SetUp.
    r_RetentionCounts counts;
    std::unique_ptr<CTrovaskDlg> window;
};

TEST_F(KeyboardWindow, ABoundKeyPlaysAndIsStillBoundAfterARestart) {
    StartWindow();
    // OpenPlayer comes before the dialog, and again after Restart, because the binding is expected
    // to come back with the player's file.
    OpenPlayer();
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Moves(), "Moves 0") << "Ctrl+Q is not bound by default";

    UseKeyboardDialog([](C_DrevKeyboard& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Keyboard shortcuts");
        BindCtrlQ(dialog);
        dialog.accept();
    });
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Moves(), "Moves 1");

    // A new window, then the same player file opened again.
    Restart();
    OpenPlayer();
    Press(Qt::Key_Escape); // the level starts again
    EXPECT_EQ(Moves(), "Moves 0");
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Moves(), "Moves 1") << "the binding came back with the player's file";
    // Rejected, so this last look at the table changes nothing.
    UseKeyboardDialog([](C_DrevKeyboard& dialog) {
        EXPECT_TRUE(RowTexts(dialog).contains(CTRL_Q_ROW));
        dialog.reject();
    });
}

TEST_F(KeyboardWindow, AnExportedBindingReturnsByImportAfterAReset) {
    StartWindow();
    const std::string keyFile = (programFolder / "mine.trovkeys").string();
    UseKeyboardDialog([&keyFile](C_DrevKeyboard& dialog) {
        BindCtrlQ(dialog);
        // Armed before the Export click that opens the file dialog.
        ChooseFile(keyFile);
        Click(dialog, "exportButton");
        dialog.accept();
    });
    // The export wrote the file while the Keyboard dialog was still open.
    ASSERT_TRUE(std::filesystem::exists(keyFile));

    UseKeyboardDialog([](C_DrevKeyboard& dialog) {
        EXPECT_TRUE(RowTexts(dialog).contains(CTRL_Q_ROW));
        // Resetting to the defaults removes the Ctrl+Q row at once, before the dialog is accepted.
        Click(dialog, "defaultButton");
        EXPECT_FALSE(RowTexts(dialog).contains(CTRL_Q_ROW));
        dialog.accept();
    });
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Moves(), "Moves 0") << "the defaults do not bind Ctrl+Q";

    UseKeyboardDialog([&keyFile](C_DrevKeyboard& dialog) {
        ChooseFile(keyFile);
        // Import fills the table from the exported file, bringing the row back before accept.
        Click(dialog, "importButton");
        EXPECT_TRUE(RowTexts(dialog).contains(CTRL_Q_ROW));
        dialog.accept();
    });
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Moves(), "Moves 1");
}

TEST_F(KeyboardWindow, AKeyInUseIsRefusedAndTabEnterAndEscAreCaptured) {
    StartWindow();
    UseKeyboardDialog([](C_DrevKeyboard& dialog) {
        // Kept to prove that the refused key adds no row.
        const QStringList before = RowTexts(dialog);
        OnNextModal<CHotKeyDlg>([](CHotKeyDlg& keyDialog) {
            auto* field = keyDialog.findChild<CHotKeyField*>("hotKeyField");
            // Tab, Return and Escape would normally move focus, press the default button or close
            // the dialog; here each must show its name in the field while the dialog stays open
            // with the field focused.
            for (const auto& [key, shown] : {std::pair{Qt::Key_Tab, "TAB"},
                                             {Qt::Key_Return, "ENTER"},
                                             {Qt::Key_Escape, "ESC"}}) {
                QTest::keyClick(field, key);
                EXPECT_EQ(field->text(), shown);
                EXPECT_TRUE(keyDialog.isVisible());
                EXPECT_EQ(keyDialog.focusWidget(), field);
            }
            // A lone modifier shows its name; Shift pressed with Ctrl held shows both, and the
            // final Ctrl+S replaces them as the captured key.
            QTest::keyClick(field, Qt::Key_Alt);
            EXPECT_EQ(field->text(), "Alt");
            QTest::keyClick(field, Qt::Key_Shift, Qt::ControlModifier);
            EXPECT_EQ(field->text(), "Ctrl+Shift");
            QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(field->text(), "Ctrl+S");
            keyDialog.accept();
        });
        // Ctrl+S is already bound, so New is refused with an error box naming its command; the
        // box's handler is armed before the click.
        OnNextModal<QMessageBox>([](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "This key is already used for");
            EXPECT_EQ(box.text(), "save current state 0");
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            box.accept();
        });
        Click(dialog, "newButton");
        EXPECT_EQ(RowTexts(dialog), before);

        // "Use normal key": a typed character.
        OnNextModal<CHotKeyDlg>([](CHotKeyDlg& keyDialog) {
            // Normal-key mode takes a typed character instead of a key press; lowercase 'q' stays
            // lowercase in the row, unlike the 'Q' of Ctrl+Q.
            QTest::mouseClick(keyDialog.findChild<QRadioButton*>("useNormalKey"), Qt::LeftButton);
            QTest::keyClicks(keyDialog.findChild<QLineEdit*>("normalKeyField"), "q");
            keyDialog.accept();
        });
        Click(dialog, "newButton");
        EXPECT_EQ(SelectedRow(dialog), "||||'q'|");
        dialog.reject();
    });
}

} // namespace
