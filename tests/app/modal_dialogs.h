#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// Runs `use` on the next modal window of kind T once it is up; `use` must close it. The caller
// then does what opens it. The check comes back by the timer rather than waiting, so that a
// dialog opened from inside another one's event loop can be worked too.
template <typename T> inline void OnNextModal(std::function<void(T&)> use, int triesLeft = 300) {
    QTimer::singleShot(10, [use, triesLeft] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            use(*modal);
            if (modal->isVisible()) { // a failed check ended `use` early
                ADD_FAILURE() << T::staticMetaObject.className() << " was left open";
                modal->close();
            }
        } else if (triesLeft == 0) {
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " came up";
            // Whatever came up instead is closed, so that the test ends instead of waiting.
            if (QWidget* other = QApplication::activeModalWidget()) {
                other->close();
            }
        } else {
            OnNextModal<T>(use, triesLeft - 1);
        }
    });
}

// Types the path into the file dialog's name field and accepts it, as its own button does. A
// dialog still reading its folder on a busy machine can put its own text into the field or refuse
// the name; the name is then given again until the dialog closes.
inline void AcceptFileName(QFileDialog& dialog, const std::string& path) {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    constexpr int ATTEMPTS = 50;
    for (int attempt = 0; attempt < ATTEMPTS && dialog.isVisible(); ++attempt) {
        if (attempt > 0) {
            QTest::qWait(100);
        }
        name->setText(QString::fromStdString(path));
        static_cast<QDialog&>(dialog).accept();
    }
}

// The next file dialog chooses the path.
inline void ChooseFile(const std::string& path) {
    OnNextModal<QFileDialog>([path](QFileDialog& dialog) { AcceptFileName(dialog, path); });
}
