// The menu's "Export options" and "Import options" in the real window: both are live, the export
// writes the player's options into the chosen file, and an import shows its window states.

#include "app/board_widget.h"
#include "app/trovask_dlg.h"
#include "app_test_support.h"
#include "modal_dialogs.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

constexpr std::string_view CORRIDOR = "#######\r\n"
                                      "#@ $ .#\r\n"
                                      "#######\r\n";

class OptionsFileMenu : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        WriteBytes(programFolder / "corridor.xsb", CORRIDOR);
        window = std::make_unique<CTrovaskDlg>();
        window->Start(programFolder.path().string(), "corridor.xsb");
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_NE(window->Controller().Player(), nullptr);
    }

    // F10 shows the menu; the entry is clicked like a person clicks it.
    QAction* MenuEntry(const QString& text) {
        QTest::keyClick(&window->Board(), Qt::Key_F10);
        menu = window->findChild<QMenu*>();
        if (menu == nullptr || !QTest::qWaitFor([this] { return menu->isVisible(); })) {
            return nullptr;
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }
    void Click(QAction* action) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    TempFolder programFolder;
    std::unique_ptr<CTrovaskDlg> window;
    QMenu* menu = nullptr;
};

TEST_F(OptionsFileMenu, TheEntriesAreLiveAndExportThenImportThroughTheFileDialog) {
    const std::string exported = programFolder.File("exported.ini");
    QAction* exportEntry = MenuEntry("Export options");
    ASSERT_NE(exportEntry, nullptr);
    EXPECT_TRUE(exportEntry->isEnabled());
    EXPECT_NE(exportEntry->toolTip(), "Not available in this version");
    ChooseFile(exported);
    Click(exportEntry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(exported); }));
    const std::string text = ReadBytes(exported);
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF# ")) << text;
    EXPECT_NE(text.find("\r\nIMstate = 0;\r\n"), std::string::npos) << text;

    const std::string imported = programFolder.WriteFile("imported.ini", "IMstate = 1;\r\n");
    auto* instantMove = window->findChild<QToolButton*>("instantMoveButton");
    ASSERT_FALSE(instantMove->isChecked());
    QAction* importEntry = MenuEntry("Import options");
    ASSERT_NE(importEntry, nullptr);
    EXPECT_TRUE(importEntry->isEnabled());
    EXPECT_NE(importEntry->toolTip(), "Not available in this version");
    ChooseFile(imported);
    Click(importEntry);
    EXPECT_TRUE(QTest::qWaitFor([instantMove] { return instantMove->isChecked(); }));
    EXPECT_TRUE(window->Controller().Flags().instantMove);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
