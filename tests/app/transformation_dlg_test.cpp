/*
 * Checks the transformation dialog that the window's transform button opens. Shift plus a letter
 * picks an orientation, accept applies it to the loaded level, and with the keep box ticked it is
 * stored among the player's options. Reject changes nothing, and the dialog's menu button closes
 * it and opens the main menu instead. The fixture writes a one-level corridor collection and
 * starts the window on it. UseDialog queues a zero-delay timer that works the modal dialog inside
 * the click's loop, then checks that no modal window remains.
 */
#include "app/board_widget.h"
#include "app/dialogs/transformation_dlg.h"
#include "app/trovask_dlg.h"
#include "app_test_support.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr std::string_view COLLECTION = "#######\r\n"
                                        "#@ $ .#\r\n"
                                        "#######\r\n"
                                        "Title: Corridor\r\n";

class TransformationWindow : public SettingsFolderTest {
protected:
    // The collection is written before the window starts on it; the controller's player, read
    // later in the test, is whatever the window sets up itself.
    void SetUp() override {
        SettingsFolderTest::SetUp();
        WriteBytes(programFolder / "turn.xsb", COLLECTION);
        window = std::make_unique<CTrovaskDlg>();
        window->Start(programFolder.path().string(), "turn.xsb");
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Reads the loaded level's orientation: the tests expect 0 before any turn, 6 after Shift+R
    // and 0 again after Shift+O.
    uint8_t Orientation() { return window->Controller().Play().Level()->orientation; }

    // Clicks "O" and, once the dialog is up, lets `use` work it; the dialog must be closed by
    // then.
    void UseDialog(const std::function<void(CTransformationDlg&)>& use) {
        // The timer fires inside the dialog's modal loop started by the click, so by the time the
        // click returns the dialog must have been worked and closed.
        bool used = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CTransformationDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            use(*dialog);
            used = true;
        });
        QTest::mouseClick(window->findChild<QToolButton*>("transformButton"), Qt::LeftButton);
        EXPECT_TRUE(used);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    QImage Painted() {
        // repaint paints at once, and copy() detaches the pixels so that a later paint cannot
        // change the image held for comparison.
        window->Board().repaint();
        return window->Board().Image().copy();
    }

    TempFolder programFolder;
    std::unique_ptr<CTrovaskDlg> window;
};

TEST_F(TransformationWindow, TheDialogTurnsTheBoardByItsKeysAndStoresItsSettings) {
    const QImage before = Painted();
    UseDialog([](CTransformationDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select transformation");
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("orientation0")->isChecked());
        QTest::keyClick(&dialog, Qt::Key_R, Qt::ShiftModifier);
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("orientation6")->isChecked());
        QTest::keyClick(&dialog, Qt::Key_H); // without Shift a letter chooses nothing
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("orientation6")->isChecked());
        dialog.findChild<QCheckBox*>("keepTransformation")->setChecked(true);
        dialog.accept();
    });
    // Accept applies the chosen orientation to the level, and the painted board changes with it.
    EXPECT_EQ(Orientation(), 6);
    EXPECT_NE(Painted(), before);
    // Kept among the player's options.
    c_TrovaskPlayer* player = window->Controller().Player();
    ASSERT_NE(player, nullptr);
    // Ticking the keep box stores ioKeepTransformation as 1 in the player's file, while
    // ioUse4Export stays unset.
    c_TrovFileOptions playerOptions(*player->File());
    EXPECT_EQ(playerOptions.ReadInt(TrovaskOptions::ioKeepTransformation), 1);
    EXPECT_FALSE(playerOptions.ReadInt(TrovaskOptions::ioUse4Export).has_value());

    // The next dialog opens on the kept orientation with the box still ticked; a change followed
    // by reject leaves orientation 6.
    UseDialog([](CTransformationDlg& dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("orientation6")->isChecked());
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("keepTransformation")->isChecked());
        QTest::keyClick(&dialog, Qt::Key_O, Qt::ShiftModifier);
        dialog.reject();
    });
    EXPECT_EQ(Orientation(), 6) << "Cancel changes nothing";
    UseDialog([](CTransformationDlg& dialog) {
        QTest::keyClick(&dialog, Qt::Key_O, Qt::ShiftModifier);
        dialog.accept();
    });
    EXPECT_EQ(Orientation(), 0);
    // Turning back to orientation 0 paints the starting board again, pixel for pixel.
    EXPECT_EQ(Painted(), before);
}

TEST_F(TransformationWindow, TheMenuButtonClosesTheDialogAndOpensTheMenu) {
    UseDialog([](CTransformationDlg& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>("menuButton"), Qt::LeftButton);
    });
    // findChild without a name returns the first menu child; it shows asynchronously, and closing
    // the dialog this way applies no orientation.
    QMenu* menu = window->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    menu->close();
    EXPECT_EQ(Orientation(), 0);
}

} // namespace
