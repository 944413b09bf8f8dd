#include "app/platform/close_signals.h"
#include "app/platform/command_line.h"
#include "app/platform/program_folder.h"
#include "app/trovask_dlg.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QSessionManager>

// The application: the settings are opened by the window's start-up before it is shown and
// closed by its shutdown when it closes, whether the user, a termination signal or the end of
// the desktop session closes it.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("QXZ");
    QCoreApplication::setApplicationName("Drevalon");
    // The desktop matches the window to the installed menu entry and its icon by these names.
    QGuiApplication::setDesktopFileName("org.qxz.Drevalon");
    QApplication::setWindowIcon(QIcon::fromTheme("org.qxz.Drevalon"));

    CTrovaskDlg window;
    // A signal may come while a message box of the start-up or of a command waits for an
    // answer: leaving every event loop ends that wait too.
    bool closeRequested = false;
    CCloseSignals closeSignals;
    QObject::connect(&closeSignals, &CCloseSignals::CloseRequested, &window,
                     [&window, &closeRequested] {
                         closeRequested = true;
                         window.close();
                         QCoreApplication::exit(0);
                     });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.close(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window,
                     [&window] { window.Shutdown(); });

    window.Start(ProgramFolder(), JoinedCommandLine(QCoreApplication::arguments().mid(1),
                                                    QDir::currentPath().toStdString()));
    if (closeRequested) {
        window.Shutdown();
        return 0;
    }
    window.show();
    return QApplication::exec();
}
