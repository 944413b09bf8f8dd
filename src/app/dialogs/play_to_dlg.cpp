/*
 * Select play to dialog: a digits-only value field and one radio button per counter. OK is enabled
 * only while Choice() has a value and accepts only then; RunPlayToDialog presets the dialog from
 * the controller, routes HelpRequested to the controller's help and, on OK, passes the choice to
 * PlayTo.
 */
#include "app/dialogs/play_to_dlg.h"

#include "app/dialogs/dialog_help_key.h"
#include "app/platform/qt_text.h"
#include "shell/play_to_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CPlayTo::CPlayTo(const r_PlayToTarget& start, QWidget* parent) : QDialog(parent) {
    setObjectName("playToDialog");
    setWindowTitle(QtString(PLAY_TO_CAPTION));
    auto* layout = new QVBoxLayout(this);
    value_ = new QLineEdit(QString::number(start.value), this);
    value_->setObjectName("playToValue");
    // Zero to ten digits pass the validator; whether the number fits is left to PlayToValue in
    // Choice().
    value_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,10}"), this));
    value_->selectAll();
    layout->addWidget(value_);
    auto* box = new QGroupBox(this);
    auto* boxLayout = new QVBoxLayout(box);
    for (size_t index = 0; index < counters_.size(); ++index) {
        auto* button = new QRadioButton(QtString(PLAY_TO_COUNTER_NAMES[index]), box);
        button->setObjectName(QtString(PLAY_TO_COUNTER_NAMES[index]).toLower());
        boxLayout->addWidget(button);
        counters_[index] = button;
    }
    // start.counter must be below COUNTER_COUNT, since it indexes counters_.
    counters_[static_cast<size_t>(start.counter)]->setChecked(true);
    layout->addWidget(box);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Accepts only with a valid choice, so exec returning Accepted means Choice() had a value.
        if (Choice()) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(value_, &QLineEdit::textChanged, this, [this, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(Choice().has_value());
    });
    layout->addWidget(buttons);
    value_->setFocus();
}

std::optional<r_PlayToTarget> CPlayTo::Choice() const {
    const std::optional<uint32_t> value = PlayToValue(value_->text().toStdString());
    if (!value) {
        return std::nullopt;
    }
    r_PlayToTarget target;
    target.value = *value;
    for (size_t index = 0; index < counters_.size(); ++index) {
        // The buttons share the group box and are exclusive, so at most one is checked.
        if (counters_[index]->isChecked()) {
            target.counter = static_cast<E_COUNTER>(index);
        }
    }
    return target;
}

void CPlayTo::keyPressEvent(QKeyEvent* event) {
    // Every F1 stops here and never reaches QDialog; only the help modifiers emit HelpRequested.
    if (event->key() == Qt::Key_F1) {
        if (OpensDialogHelp(*event)) {
            emit HelpRequested();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void RunPlayToDialog(QWidget& parent, c_MainController& controller, E_COUNTER counter) {
    CPlayTo dialog({counter, controller.CounterValue(counter)}, &parent);
    QObject::connect(&dialog, &CPlayTo::HelpRequested, &dialog,
                     [&controller] { controller.OpenDialogHelp(PLAY_TO_HELP_TOPIC); });
    if (dialog.exec() == QDialog::Accepted) {
        // Read after exec returns; the widgets still exist because the dialog lives on the stack.
        if (const std::optional<r_PlayToTarget> choice = dialog.Choice()) {
            controller.PlayTo(*choice);
        }
    }
}
