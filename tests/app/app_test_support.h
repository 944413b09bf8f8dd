#pragma once

#include "app/trovask_dlg.h"
#include "input/settings_test_support.h"

#include <QApplication>
#include <QSettings>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The application object of the window tests, on Qt's offscreen platform unless another one is
// asked for, with the user's settings folder moved into a temporary folder before anything can
// read or write the real one; so is the user's data folder.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        configFolder_ = std::make_unique<TempFolder>();
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configFolder_->path().string()));
        qputenv("XDG_DATA_HOME",
                QByteArray::fromStdString((configFolder_->path() / "data").string()));
        UseSettingsFolder(configFolder_->path());
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        application_.reset();
        configFolder_.reset();
    }

    // Settings of the native kind for the current user are kept in the folder from now on.
    static void UseSettingsFolder(const std::filesystem::path& folder) {
        const QString path = QString::fromStdString(folder.string());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    }

private:
    static inline char name_[] = "app_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline int argc_ = 1;
    std::unique_ptr<TempFolder> configFolder_;
    std::unique_ptr<QApplication> application_;
};

// Google Test owns the environment.
inline ::testing::Environment* const qtApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

// A test whose native user settings and user's data folder (where the players are) live in a
// fresh temporary folder.
class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        QtApplicationEnvironment::UseSettingsFolder(settingsFolder.path());
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(DataHome().string()));
    }

    std::filesystem::path DataHome() const { return settingsFolder / "data"; }

    // Where the native settings of the program end up.
    std::filesystem::path SettingsFile() const { return settingsFolder / "QXZ/Drevalon.conf"; }

    TempFolder settingsFolder;
};

// The real main window started on the program folder with the command line, then shown and made
// the active window, so that keys reach it.
inline void StartActiveWindow(std::unique_ptr<CTrovaskDlg>& window,
                              const std::filesystem::path& programFolder,
                              std::string_view commandLine) {
    window = std::make_unique<CTrovaskDlg>();
    window->Start(programFolder.string(), std::string(commandLine));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}
