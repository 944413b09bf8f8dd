#pragma once

#include "input/commands.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Define command dialog: a command from the list, with its tip, and its parameter.
class CCommandDlg : public QDialog {
    Q_OBJECT

public:
    CCommandDlg(E_COMMAND command, int16_t parameter, bool translate, QWidget* parent);

    E_COMMAND Command() const;
    int16_t Parameter() const;

private:
    QComboBox* commands_ = nullptr;
    QLabel* tip_ = nullptr;
    QLineEdit* parameter_ = nullptr;
    QPushButton* ok_ = nullptr;
};
