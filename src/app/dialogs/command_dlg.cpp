/*
 * Define command dialog: a combo box of the command choices, each keeping its command as item data
 * and its tip under the tool tip role, a label that shows the current item's tip, and a parameter
 * field. OK is enabled or disabled as the parameter text parses, and Command and Parameter read
 * the widgets back after exec.
 */
#include "app/dialogs/command_dlg.h"

#include "app/platform/qt_text.h"
#include "input/command_choice.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCommandDlg::CCommandDlg(E_COMMAND command, int16_t parameter, bool translate, QWidget* parent)
    : QDialog(parent) {
    setObjectName("commandDialog");
    setWindowTitle("Define command");
    auto* layout = new QVBoxLayout(this);
    commands_ = new QComboBox(this);
    commands_->setObjectName("commandList");
    for (const r_CommandChoice& choice : CommandChoices(translate)) {
        commands_->addItem(QtString(choice.name), static_cast<int>(choice.command));
        commands_->setItemData(commands_->count() - 1, QtString(choice.tip), Qt::ToolTipRole);
    }
    layout->addWidget(commands_);
    // The tip of the chosen command shows below the list.
    tip_ = new QLabel(this);
    tip_->setObjectName("commandTip");
    layout->addWidget(tip_);
    connect(commands_, &QComboBox::currentIndexChanged, this, [this](int index) {
        tip_->setText(commands_->itemData(index, Qt::ToolTipRole).toString());
    });
    // findData gives -1 for a command not in the list, which leaves no item current; Command()
    // then casts 0 from the empty item data.
    commands_->setCurrentIndex(commands_->findData(static_cast<int>(command)));

    auto* form = new QFormLayout;
    parameter_ = new QLineEdit(QString::number(parameter), this);
    parameter_->setObjectName("parameterField");
    form->addRow("Parameter:", parameter_);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // OK only takes a parameter that fits.
    connect(parameter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // ParseCommandParameter decides what fits; Parameter() runs the same parse to get the
        // value.
        ok_->setEnabled(ParseCommandParameter(text.toStdString()).has_value());
    });
}

E_COMMAND CCommandDlg::Command() const {
    return static_cast<E_COMMAND>(commands_->currentData().toInt());
}

int16_t CCommandDlg::Parameter() const {
    // Text that does not parse gives 0.
    return ParseCommandParameter(parameter_->text().toStdString()).value_or(0);
}
