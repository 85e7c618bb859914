#pragma once
// An up-down control bound to a text box (its buddy): the arrows move the control's value by a fixed
// step within its range and write the new value into the buddy. The buddy stays free text.
#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace grenlow {

// What every up-down shares: the arrow pair ("up" above "down" in a layout filling the control, both
// repeating while held and taking no focus, each click a step), the buddy text box and the range the
// value stays in. Each kind sizes its arrows and steps in its own way.
class UpDownBase : public QWidget {
public:
    void SetRange(int minimum, int maximum);
    // The arrow keys in the buddy step as the arrows do.
    void SetBuddy(QLineEdit* buddy);
    // A row of a box (the buddy to be) made as wide as `digits` nines need and the arrows right
    // beside it, as high as the box.
    QHBoxLayout* BesideBox(QLineEdit* box, int digits);
    int Value() const { return value_; }
    int Minimum() const { return minimum_; }

    // What a click on the upper and the lower arrow does.
    void StepUp() { Step(+1); }
    void StepDown() { Step(-1); }

protected:
    UpDownBase(QWidget* parent, int minimum, int maximum, int value);
    virtual void Step(int direction) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QLineEdit* buddy_ = nullptr;
    int minimum_;
    int maximum_;
    int value_;
};

class UpDownControl : public UpDownBase {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);

    void SetIncrement(int increment) { increment_ = increment; }
    // A value outside the range is refused silently; returns whether it was taken.
    bool SetValue(int value);

signals:
    void ValueChanged(int value);

private:
    void Step(int direction) override;

    int increment_ = 1;
};

} // namespace grenlow
