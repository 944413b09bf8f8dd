#pragma once

#include "shell/preserved_solutions_dialog.h"

#include <QDialog>
#include <array>

class c_MainController;
class QSpinBox;

// The "Select number of preserved solutions" dialog: one count per measure. It only shows the
// counts; the controller takes the choice over.
class CPreservedSolutionsDlg : public QDialog {
    Q_OBJECT

public:
    CPreservedSolutionsDlg(const r_PreservedSolutionsChoice& start, QWidget* parent);

    r_PreservedSolutionsChoice Choice() const;

signals:
    void HelpRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<QSpinBox*, MEASURE_COUNT> counts_{};
};

// Shows the dialog with the counts in force; on OK the controller takes the choice over.
void RunPreservedSolutionsDialog(QWidget& parent, c_MainController& controller);
