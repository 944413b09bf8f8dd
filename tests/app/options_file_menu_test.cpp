// The menu's "Export options" and "Import options" in the real window: both are live, the export
// writes the player's options into the chosen file, and an import shows its window states.

#include "app/board_widget.h"
#include "app/trovask_dlg.h"
#include "app_test_support.h"
#include "modal_dialogs.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr std::string_view CORRIDOR = "#######\r\n"
                                      "#@ $ .#\r\n"
                                      "#######\r\n";

class OptionsFileMenu : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        WriteBytes(programFolder / "corridor.xsb", CORRIDOR);
        StartActiveWindow(window, programFolder.path(), "corridor.xsb");
        ASSERT_NE(window->Controller().Player(), nullptr);
    }

    // F10 shows the menu; the entry, which must be live, is clicked like a person clicks it,
    // and the file dialog it opens gets the path.
    void RunMenuEntry(const QString& text, const std::string& path) {
        QTest::keyClick(&window->Board(), Qt::Key_F10);
        auto* menu = window->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        const QList<QAction*> actions = menu->actions();
        const auto entry = std::find_if(actions.begin(), actions.end(), [&text](QAction* action) {
            return action->text() == text;
        });
        ASSERT_NE(entry, actions.end()) << text.toStdString();
        EXPECT_TRUE((*entry)->isEnabled());
        EXPECT_NE((*entry)->toolTip(), "Not available in this version");
        ChooseFile(path);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*entry).center());
    }

    TempFolder programFolder;
    std::unique_ptr<CTrovaskDlg> window;
};

TEST_F(OptionsFileMenu, TheEntriesAreLiveAndExportThenImportThroughTheFileDialog) {
    const std::string exported = programFolder.File("exported.ini");
    ASSERT_NO_FATAL_FAILURE(RunMenuEntry("Export options", exported));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(exported); }));
    const std::string text = ReadBytes(exported);
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF# ")) << text;
    EXPECT_NE(text.find("\r\nIMstate = 0;\r\n"), std::string::npos) << text;

    const std::string imported = programFolder.WriteFile("imported.ini", "IMstate = 1;\r\n");
    auto* instantMove = window->findChild<QToolButton*>("instantMoveButton");
    ASSERT_FALSE(instantMove->isChecked());
    ASSERT_NO_FATAL_FAILURE(RunMenuEntry("Import options", imported));
    EXPECT_TRUE(QTest::qWaitFor([instantMove] { return instantMove->isChecked(); }));
    EXPECT_TRUE(window->Controller().Flags().instantMove);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
