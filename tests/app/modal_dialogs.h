#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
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

// The file dialog: the path typed into its name field, then its accept button.
inline void ChooseFile(const std::string& path) {
    OnNextModal<QFileDialog>([path](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(path));
        static_cast<QDialog&>(dialog).accept(); // what the dialog's own button does
    });
}
