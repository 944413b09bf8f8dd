#include "app/level_field.h"

#include <QLineEdit>
#include <algorithm>

namespace {

// Room for a level number of five digits.
constexpr const char* WIDEST_NUMBER = "99999";

} // namespace

CLevelField::CLevelField(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAlignment(Qt::AlignRight);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    // The board keeps the keys; the field takes them only when the player clicks into it.
    setFocusPolicy(Qt::ClickFocus);
    const int textWidth = fontMetrics().horizontalAdvance(WIDEST_NUMBER);
    setMinimumWidth(textWidth + QAbstractSpinBox::sizeHint().width() / 2);
    setMaximumWidth(std::max(minimumWidth(), textWidth * 2));
}

QString CLevelField::Text() const {
    return lineEdit()->text();
}

void CLevelField::SetText(const QString& text) {
    lineEdit()->setText(text);
}

void CLevelField::stepBy(int steps) {
    emit StepRequested(steps);
}

QAbstractSpinBox::StepEnabled CLevelField::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

// Only digits: the field holds a level number or nothing.
QValidator::State CLevelField::validate(QString& input, int&) const {
    const bool digits =
        std::ranges::all_of(input, [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    return digits ? QValidator::Acceptable : QValidator::Invalid;
}
