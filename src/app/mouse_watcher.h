#pragma once

#include <QObject>

class QWidget;

// Reports the clicks on watched controls that the controls themselves do not act on: a right
// button released over one, and double clicks.
class CMouseWatcher : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void Watch(QWidget& widget);

signals:
    void RightReleased(QWidget* widget);
    void DoubleClicked(QWidget* widget, Qt::MouseButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
