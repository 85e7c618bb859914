#include "pages/PageSupport.h"

#include "platform/vb/Convert.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace grenlow::pages {

int Twips(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

void Place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

namespace {

class FocusLeftFilter : public QObject {
public:
    FocusLeftFilter(QWidget* widget, std::function<void()> handler) : QObject(widget), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            // Focus lost to another window (a message box, a popup) is no validation.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                handler_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

} // namespace

void OnFocusLeft(QWidget* widget, std::function<void()> handler)
{
    widget->installEventFilter(new FocusLeftFilter(widget, std::move(handler)));
}

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameSize();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void AddEntry(QComboBox* combo, const QString& text)
{
    const QSignalBlocker block(combo);
    const int selected = combo->currentIndex();
    combo->addItem(text);
    combo->setCurrentIndex(selected);
}

void ClearEntries(QComboBox* combo)
{
    const QSignalBlocker block(combo);
    combo->clear();
}

void SelectEntry(QComboBox* combo, int index, const std::function<void()>& handler)
{
    {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
    handler();
}

void SelectEntry(QListWidget* list, int index, const std::function<void()>& handler)
{
    {
        const QSignalBlocker block(list);
        if (index < 0) {
            list->setCurrentRow(-1);
            list->clearSelection();
        } else {
            list->setCurrentRow(index);
        }
    }
    handler();
}

int SelectedEntry(const QListWidget* list)
{
    const int row = list->currentRow();
    if (row < 0 || !list->item(row) || !list->item(row)->isSelected())
        return -1;
    return row;
}

std::optional<double> RowNumber(const QString& text)
{
    try {
        return vb::ParseNumber(text);
    } catch (...) {
        return std::nullopt;
    }
}

QString RowText(double row)
{
    return vb::CStr(QVariant(row));
}

RowUpDown::RowUpDown(QWidget* parent) : QWidget(parent)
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
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { StepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { StepDown(); });
}

void RowUpDown::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    value_ = std::clamp(value_, minimum_, maximum_);
}

void RowUpDown::Step(int direction)
{
    // Start from the number in the box when it holds one within the range: the author may have
    // typed since the last step.
    int base = value_;
    if (buddy_) {
        if (const auto typed = RowNumber(buddy_->text());
            typed && *typed >= minimum_ && *typed <= maximum_ && *typed == std::floor(*typed))
            base = static_cast<int>(*typed);
    }
    const int next = static_cast<int>(std::clamp<long long>(static_cast<long long>(base) + direction, minimum_, maximum_));
    const QString text = QString::number(next);
    if (next == value_ && (!buddy_ || buddy_->text() == text))
        return;
    value_ = next;
    if (buddy_)
        buddy_->setText(text);
    emit Changed();
}

} // namespace grenlow::pages
