/*
 * Transformation dialog: radio buttons for the orientations, each labelled with its Shift key,
 * four option check boxes and a Menu button beside OK and Cancel. Shift with a letter picks an
 * orientation while the dialog is open. The Menu button closes the dialog as rejected and sets
 * menuChosen_, and RunTransformationDialog opens the menu only after exec returns, so the dialog
 * is gone before the menu shows.
 */
#include "app/dialogs/transformation_dlg.h"

#include "app/dialogs/dialog_help_key.h"
#include "app/platform/qt_text.h"
#include "shell/controller.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The entry's text with the key that selects it, as "Left Rotated (Shift-L)".
QString EntryLabel(const r_TransformationEntry& entry) {
    return QtString(entry.text) + " (Shift-" + QChar(entry.key) + ")";
}

} // namespace

CTransformationDlg::CTransformationDlg(const r_TransformationChoice& start, QWidget* parent)
    : QDialog(parent) {
    setObjectName("transformationDialog");
    setWindowTitle(QtString(TRANSFORMATION_CAPTION));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    auto* boxLayout = new QVBoxLayout(box);
    for (size_t index = 0; index < orientations_.size(); ++index) {
        auto* button = new QRadioButton(EntryLabel(TRANSFORMATION_ENTRIES[index]), box);
        button->setObjectName(QString("orientation%1").arg(index));
        boxLayout->addWidget(button);
        orientations_[index] = button;
    }
    // An orientation beyond the last button wraps round, since it is taken modulo the button
    // count.
    orientations_[start.orientation % orientations_.size()]->setChecked(true);
    layout->addWidget(box);

    // Each check box is added below the orientation box in call order and returned for its member.
    auto addSetting = [this, layout](std::string_view text, bool on, const char* name) {
        auto* check = new QCheckBox(QtString(text), this);
        check->setObjectName(name);
        check->setChecked(on);
        layout->addWidget(check);
        return check;
    };
    keepTransformation_ =
        addSetting(KEEP_TRANSFORMATION_TEXT, start.keepTransformation, "keepTransformation");
    upArrowMirror_ =
        addSetting(UP_ARROW_MIRROR_TEXT, start.upArrowAsVerticalMirror, "upArrowMirror");
    shrinkAfter_ = addSetting(SHRINK_AFTER_TEXT, start.shrinkAfterTransform, "shrinkAfter");
    useForExport_ = addSetting(USE_FOR_EXPORT_TEXT, start.useForExport, "useForExport");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* menu =
        buttons->addButton(QtString(TRANSFORMATION_MENU_TEXT), QDialogButtonBox::ActionRole);
    menu->setObjectName("menuButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(menu, &QPushButton::clicked, this, [this] {
        // Set before reject, so that RunTransformationDialog can tell Menu from Cancel once exec
        // returns.
        menuChosen_ = true;
        reject();
    });
    layout->addWidget(buttons);
}

r_TransformationChoice CTransformationDlg::Choice() const {
    r_TransformationChoice choice;
    for (size_t index = 0; index < orientations_.size(); ++index) {
        // The buttons share one parent and are exclusive, so at most one index matches.
        if (orientations_[index]->isChecked()) {
            choice.orientation = static_cast<uint8_t>(index);
        }
    }
    choice.keepTransformation = keepTransformation_->isChecked();
    choice.upArrowAsVerticalMirror = upArrowMirror_->isChecked();
    choice.shrinkAfterTransform = shrinkAfter_->isChecked();
    choice.useForExport = useForExport_->isChecked();
    return choice;
}

void CTransformationDlg::keyPressEvent(QKeyEvent* event) {
    // Every F1 is consumed; only the help modifiers emit HelpRequested.
    if (event->key() == Qt::Key_F1) {
        if (OpensDialogHelp(*event)) {
            emit HelpRequested();
        }
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const QString text = event->text();
    // Letter keys are mapped from the key code, so Shift-L gives 'L' whatever text the layout
    // produces; other keys use their single Latin-1 character, or '\0'.
    const char key = event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z
                         ? static_cast<char>('A' + (event->key() - Qt::Key_A))
                         : (text.size() == 1 ? text[0].toLatin1() : '\0');
    // OrientationOfDialogKey gives the orientation for the key and the Shift state, or nothing;
    // its index must be below the button count.
    if (const std::optional<uint8_t> orientation =
            OrientationOfDialogKey(key, modifiers.testFlag(Qt::ShiftModifier))) {
        // The dialog stays open; the key only moves the choice.
        orientations_[*orientation]->setChecked(true);
        return;
    }
    QDialog::keyPressEvent(event);
}

void RunTransformationDialog(QWidget& parent, c_MainController& controller,
                             const std::function<void()>& openMenu) {
    CTransformationDlg dialog(controller.TransformationChoice(), &parent);
    QObject::connect(&dialog, &CTransformationDlg::HelpRequested, &dialog,
                     [&controller] { controller.OpenDialogHelp(TRANSFORMATION_HELP_TOPIC); });
    if (dialog.exec() == QDialog::Accepted) {
        controller.AcceptTransformationChoice(dialog.Choice());
    } else if (dialog.MenuChosen()) {
        openMenu();
    }
}
