/*
 * Preserved solutions dialog: one spin box per measure, from 0 to MAX_PRESERVED_SOLUTIONS, preset
 * from the given choice and read back by Choice(). RunPreservedSolutionsDialog presets it from the
 * controller, sends HelpRequested to the controller's help topic and on OK hands the counts to the
 * controller.
 */
#include "app/dialogs/preserved_solutions_dlg.h"

#include "app/dialogs/dialog_help_key.h"
#include "app/platform/qt_text.h"
#include "shell/controller.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QSpinBox>
#include <QVBoxLayout>

CPreservedSolutionsDlg::CPreservedSolutionsDlg(const r_PreservedSolutionsChoice& start,
                                               QWidget* parent)
    : QDialog(parent) {
    setObjectName("preservedSolutionsDialog");
    setWindowTitle(QtString(PRESERVED_SOLUTIONS_CAPTION));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QtString(PRESERVED_SOLUTIONS_BOX.text), this);
    auto* form = new QFormLayout(box);
    for (size_t index = 0; index < counts_.size(); ++index) {
        auto* count = new QSpinBox(box);
        // Names run count0, count1 and so on, by measure index.
        count->setObjectName(QString("count%1").arg(index));
        count->setRange(0, MAX_PRESERVED_SOLUTIONS);
        // QSpinBox clamps a start count outside the range to its nearest end.
        count->setValue(start.counts[index]);
        form->addRow(QtString(PRESERVED_COUNT_ENTRIES[index].text), count);
        counts_[index] = count;
    }
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

r_PreservedSolutionsChoice CPreservedSolutionsDlg::Choice() const {
    r_PreservedSolutionsChoice choice;
    for (size_t index = 0; index < counts_.size(); ++index) {
        // Each count is the spin box value as shown, so it always lies within the range.
        choice.counts[index] = counts_[index]->value();
    }
    return choice;
}

void CPreservedSolutionsDlg::keyPressEvent(QKeyEvent* event) {
    // Unlike the Play to dialog, an F1 without the help modifiers goes on to QDialog.
    if (OpensDialogHelp(*event)) {
        emit HelpRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RunPreservedSolutionsDialog(QWidget& parent, c_MainController& controller) {
    CPreservedSolutionsDlg dialog(controller.PreservedSolutionsChoice(), &parent);
    QObject::connect(&dialog, &CPreservedSolutionsDlg::HelpRequested, &dialog,
                     [&controller] { controller.OpenDialogHelp(PRESERVED_SOLUTIONS_HELP_TOPIC); });
    if (dialog.exec() == QDialog::Accepted) {
        // Counts are taken only on OK; Cancel and Esc change nothing.
        controller.AcceptPreservedSolutionsChoice(dialog.Choice());
    }
}
