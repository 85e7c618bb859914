#pragma once
// An up-down control bound to a text box (its buddy): the arrows move the control's value by a fixed
// step within its range and write the new value into the buddy. The buddy stays free text.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace grenlow {

// The arrow pair of an up-down: "up" above "down" in a layout filling `owner`, both repeating while
// held and taking no focus. The caller sizes them and connects their clicks.
struct UpDownArrows {
    QToolButton* up;
    QToolButton* down;
};
UpDownArrows AddUpDownArrows(QWidget* owner);

class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    void SetIncrement(int increment) { increment_ = increment; }
    void SetBuddy(QLineEdit* buddy) { buddy_ = buddy; }

    int Value() const { return value_; }
    // A value outside the range is refused silently; returns whether it was taken.
    bool SetValue(int value);

    // What a click on the upper and the lower arrow does.
    void StepUp() { Step(+1); }
    void StepDown() { Step(-1); }

signals:
    void ValueChanged(int value);

private:
    void Step(int direction);

    int minimum_ = 0;
    int maximum_ = 100;
    int increment_ = 1;
    int value_ = 0;
    QLineEdit* buddy_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

} // namespace grenlow
