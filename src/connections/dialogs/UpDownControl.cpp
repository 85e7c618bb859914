#include "connections/dialogs/UpDownControl.h"

#include "platform/vb/Regional.h"
#include "services/WindowSupport.h"

#include <QLineEdit>
#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>

namespace grenlow {

UpDownArrows AddUpDownArrows(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto arrow = [&](const char* name, Qt::ArrowType type) {
        auto* b = Named(new QToolButton(owner), name);
        b->setArrowType(type);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        return b;
    };
    UpDownArrows arrows;
    arrows.up = arrow("up", Qt::UpArrow);
    arrows.down = arrow("down", Qt::DownArrow);
    return arrows;
}

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent)
{
    const UpDownArrows arrows = AddUpDownArrows(this);
    up_ = arrows.up;
    down_ = arrows.down;
    for (auto* b : {up_, down_})
        b->setFixedHeight(12);
    connect(up_, &QToolButton::clicked, this, [this] { StepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { StepDown(); });
}

void UpDownControl::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    value_ = std::clamp(value_, minimum_, maximum_);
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
