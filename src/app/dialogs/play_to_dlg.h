#pragma once

#include "shell/controller.h"

#include <QDialog>
#include <array>
#include <optional>

class QLineEdit;
class QRadioButton;

// The "Select play to" dialog: the value to play to and the counter that is to reach it. It only
// shows the choice; the controller plays to it.
class CPlayTo : public QDialog {
    Q_OBJECT

public:
    CPlayTo(const r_PlayToTarget& start, QWidget* parent);

    // The choice; nothing while the value is not a whole number from 0 on.
    std::optional<r_PlayToTarget> Choice() const;

signals:
    void HelpRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* value_ = nullptr;
    std::array<QRadioButton*, COUNTER_COUNT> counters_{};
};

// Shows the dialog preset with the counter and its value; on OK the controller plays to the
// choice.
void RunPlayToDialog(QWidget& parent, c_MainController& controller, E_COUNTER counter);
