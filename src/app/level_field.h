#pragma once

#include <QAbstractSpinBox>

// The level number of the tool row: an edit field with its spin control. The field keeps
// whatever number the user types, confirmed or not, for the controller to read; the spin
// control asks for the next or the previous level instead of changing the number itself.
class CLevelField : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit CLevelField(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);

    void stepBy(int steps) override;

signals:
    // The spin control was used: positive steps ask for later levels, negative ones for
    // earlier levels.
    void StepRequested(int steps);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& position) const override;
};
