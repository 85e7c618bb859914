#include "connections/dialogs/UpDownControl.h"

#include <QLineEdit>
#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>

namespace grenlow {

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("up"));
    up_->setArrowType(Qt::UpArrow);
    up_->setAutoRepeat(true);
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("down"));
    down_->setArrowType(Qt::DownArrow);
    down_->setAutoRepeat(true);
    for (auto* b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(12);
        layout->addWidget(b);
    }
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
        const int typed = buddy_->text().trimmed().toInt(&ok);
        if (ok && typed >= minimum_ && typed <= maximum_)
            base = typed;
    }
    const long long next = std::clamp<long long>(static_cast<long long>(base) + direction * increment_, minimum_, maximum_);
    SetValue(static_cast<int>(next));
    if (buddy_)
        buddy_->setText(QString::number(value_));
}

} // namespace grenlow
