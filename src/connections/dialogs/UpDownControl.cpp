/*
 * UpDownBase builds the arrow pair and sends arrow clicks and Up/Down presses in the buddy to the
 * virtual Step. It also sizes a box and the arrows into one row. UpDownControl implements Step
 * with a fixed increment: it starts from a typed number when the range allows it, clamps the
 * result, stores it through SetValue and writes it back into the buddy. ValueChanged is emitted
 * only when the value really changes.
 */
#include "connections/dialogs/UpDownControl.h"

#include "platform/vb/Regional.h"
#include "services/WindowSupport.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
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
    // Makes one arrow; direction is +1 for up and -1 for down.
    const auto arrow = [&](const char* name, Qt::ArrowType type, int direction) {
        auto* b = Named(new QToolButton(this), name);
        b->setArrowType(type);
        // Keeps emitting clicked while held, so holding an arrow repeats the step.
        b->setAutoRepeat(true);
        // The arrows never take focus, so typing stays in the buddy.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, direction] { Step(direction); });
        return b;
    };
    up_ = arrow("up", Qt::UpArrow, +1);
    down_ = arrow("down", Qt::DownArrow, -1);
}

void UpDownBase::SetBuddy(QLineEdit* buddy)
{
    // The old buddy's filter is removed, so it stops forwarding arrow keys.
    if (buddy_)
        buddy_->removeEventFilter(this);
    buddy_ = buddy;
    if (buddy_)
        buddy_->installEventFilter(this);
}

bool UpDownBase::eventFilter(QObject* watched, QEvent* event)
{
    // Only the buddy's key presses count, and only while this control is enabled.
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            Step(key->key() == Qt::Key_Up ? +1 : -1);
            // Consumed, so the line edit does not also act on the key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QHBoxLayout* UpDownBase::BesideBox(QLineEdit* box, int digits)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QMargins margins = box->textMargins();
    // The line edit's own inner margin (2 pixels each side) and its frame come on top of the text.
    const QSize text(box->fontMetrics().horizontalAdvance(QString(digits, u'9')) + margins.left() + margins.right() + 4,
                     box->fontMetrics().height());
    // sizeFromContents adds the style's frame around that text size.
    box->setFixedWidth(box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, box).width());
    // The arrow column is at least Twips(255) wide, or wider if its size hint asks for more.
    setFixedWidth(std::max(Twips(255), sizeHint().width()));
    // The arrows share the box's height, half each.
    const int height = box->sizeHint().height();
    up_->setFixedHeight(height / 2);
    // Example: a box 23 pixels high gives up 11 and down 12; the odd pixel goes to the lower
    // arrow.
    down_->setFixedHeight(height - height / 2);
    setFixedHeight(height);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(box);
    row->addWidget(this);
    // The stretch keeps box and arrows together on the left of the row.
    row->addStretch();
    return row;
}

void UpDownBase::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    // The current value is pulled into the new range.
    value_ = std::clamp(value_, minimum_, maximum_);
}

UpDownControl::UpDownControl(QWidget* parent) : UpDownBase(parent, 0, 100, 0)
{
    // Sets 12-pixel arrows; BesideBox later replaces these heights with half the box height.
    for (auto* b : {up_, down_})
        b->setFixedHeight(12);
}

bool UpDownControl::SetValue(int value)
{
    // Out of range values are refused without a signal.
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
    // Computed in long long so base plus direction times increment cannot overflow int. Example:
    // base 95, increment 10, maximum 100 gives 105, clamped to 100.
    const long long next = std::clamp<long long>(static_cast<long long>(base) + direction * increment_, minimum_, maximum_);
    SetValue(static_cast<int>(next));
    // Rewritten even when the value did not change, so typed text is replaced by the plain number.
    // Example: " 7" stepped up by 1 becomes "8".
    if (buddy_)
        buddy_->setText(QString::number(value_));
}

} // namespace grenlow
