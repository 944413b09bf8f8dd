#include "app/platform/close_signals.h"
#include "app/platform/program_folder.h"
#include "app/trovask_dlg.h"

#include <QApplication>
#include <QSessionManager>
#include <QStringList>

namespace {

// The words after the program name as one line: options first, then the collection file, which
// may contain blanks.
std::string CommandLine() {
    QStringList words = QCoreApplication::arguments();
    if (!words.isEmpty()) {
        words.removeFirst();
    }
    return words.join(u' ').toStdString();
}

} // namespace

// The application: the settings are opened by the window's start-up before it is shown and
// closed by its shutdown when it closes, whether the user, a termination signal or the end of
// the desktop session closes it.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("QXZ");
    QCoreApplication::setApplicationName("Drevalon");

    CTrovaskDlg window;
    CCloseSignals closeSignals;
    QObject::connect(&closeSignals, &CCloseSignals::CloseRequested, &window, &QWidget::close);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.close(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window,
                     [&window] { window.Shutdown(); });

    window.Start(ProgramFolder(), CommandLine());
    window.show();
    return QApplication::exec();
}
