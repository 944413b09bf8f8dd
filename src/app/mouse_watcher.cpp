/*
 * Watches each widget passed to Watch. A right-button release becomes RightReleased and any double
 * click becomes DoubleClicked, and both events are consumed so the widget never sees them.
 */
#include "app/mouse_watcher.h"

#include <QMouseEvent>
#include <QWidget>

void CMouseWatcher::Watch(QWidget& widget) {
    widget.installEventFilter(this);
}

bool CMouseWatcher::eventFilter(QObject* watched, QEvent* event) {
    // Objects that are not widgets pass through untouched.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        emit RightReleased(widget);
        return true;
    }
    if (type == QEvent::MouseButtonDblClick) {
        emit DoubleClicked(widget, static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    return false;
}
