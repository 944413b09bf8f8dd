#pragma once

#include "shell/transformation_dialog.h"

#include <QDialog>
#include <array>
#include <functional>

class c_MainController;
class QCheckBox;
class QRadioButton;

// The "Select transformation" dialog: the eight orientations with the keys that choose them and
// the four settings. It only shows the choice; the controller takes it over.
class CTransformationDlg : public QDialog {
    Q_OBJECT

public:
    CTransformationDlg(const r_TransformationChoice& start, QWidget* parent);

    r_TransformationChoice Choice() const;
    // True when the dialog was closed by its "Menu" button.
    bool MenuChosen() const { return menuChosen_; }

signals:
    void HelpRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<QRadioButton*, 8> orientations_{};
    QCheckBox* keepTransformation_ = nullptr;
    QCheckBox* upArrowMirror_ = nullptr;
    QCheckBox* shrinkAfter_ = nullptr;
    QCheckBox* useForExport_ = nullptr;
    bool menuChosen_ = false;
};

// Shows the dialog for the controller's current state; on OK the controller takes the choice
// over, on "Menu" openMenu is called once the dialog is closed.
void RunTransformationDialog(QWidget& parent, c_MainController& controller,
                             const std::function<void()>& openMenu);
