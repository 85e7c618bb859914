#include "connections/dialogs/UpDownControl.h"

#include "platform/vb/Regional.h"
#include "services/WindowSupport.h"

#include <QLineEdit>
#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>

namespace grenlow {

UpDownBase::UpDownBase(QWidget* parent, int minimum, int maximum, int value)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), value_(value)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto arrow = [&](const char* name, Qt::ArrowType type, int direction) {
        auto* b = Named(new QToolButton(this), name);
        b->setArrowType(type);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, direction] { Step(direction); });
        return b;
    };
    up_ = arrow("up", Qt::UpArrow, +1);
    down_ = arrow("down", Qt::DownArrow, -1);
}

void UpDownBase::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    value_ = std::clamp(value_, minimum_, maximum_);
}

UpDownControl::UpDownControl(QWidget* parent) : UpDownBase(parent, 0, 100, 0)
{
    for (auto* b : {up_, down_})
        b->setFixedHeight(12);
}

bool UpDownControl::SetValue(int value)
{
    if (value < minimum_ || value > maximum_)
        return false;
    if (value != value_) {
        value_ = value;
        emit ValueChanged(value_);
    }
    return true;
}

void UpDownControl::Step(int direction)
{
    // Start from the number in the buddy when it holds one the range allows, as the user may have
    // typed since the last click.
    int base = value_;
    if (buddy_) {
        bool ok = false;
        const QString text = buddy_->text().trimmed();
        int typed = text.toInt(&ok);
        if (!ok) // written with the regional thousands separator ("5,000")
            typed = vb::Regional::Locale().toInt(text, &ok);
        if (ok && typed >= minimum_ && typed <= maximum_)
            base = typed;
    }
    const long long next = std::clamp<long long>(static_cast<long long>(base) + direction * increment_, minimum_, maximum_);
    SetValue(static_cast<int>(next));
    if (buddy_)
        buddy_->setText(QString::number(value_));
}

} // namespace grenlow
