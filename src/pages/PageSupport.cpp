/*
 * Helpers shared by the property pages. Combo and list changes made from code run with signals
 * blocked, and the page's handler is then called directly, so it runs exactly once. Row text is
 * parsed and formatted through the vb conversions. The row up-down steps the number in its buddy.
 * The Date and Time frame is built first and filled later, once the page's handler can be passed
 * in.
 */
#include "pages/PageSupport.h"

#include "connections/dialogs/UpDownControl.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Steps.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace grenlow::pages {

void AddEntry(QComboBox* combo, const QString& text)
{
    // Adding the first item to an empty combo makes it current; restoring the saved index, -1
    // included, undoes that without any signal.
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
        // The blocker is scoped so that it ends before the handler runs; the handler runs even
        // when the index did not change.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
    handler();
}

void SelectEntry(QListWidget* list, int index, const std::function<void()>& handler)
{
    {
        const QSignalBlocker block(list);
        // Clearing the current row need not clear the selection, so both are reset for -1.
        if (index < 0) {
            list->setCurrentRow(-1);
            list->clearSelection();
        } else {
            list->setCurrentRow(index);
        }
    }
    handler();
}

std::optional<double> RowNumber(const QString& text)
{
    // Text that is no number is an answer here, not a failing step: nothing to trace.
    return vb::BoundaryValue([&]() -> std::optional<double> { return vb::ParseNumber(text); },
                             std::optional<double>());
}

QString RowText(double row)
{
    return vb::CStr(QVariant(row));
}

RowUpDown::RowUpDown(QWidget* parent) : UpDownBase(parent, 1, 999999999, 1)
{
    // Both arrow buttons stretch to share the control's area.
    for (auto* b : {up_, down_})
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void RowUpDown::Step(int direction)
{
    // Start from the number in the box when it holds one within the range: the author may have
    // typed since the last step.
    int base = value_;
    if (buddy_) {
        // Example: with 12 typed in the box, +1 gives 13 even if value_ is 5; a typed 2.5, 0 or
        // text falls back to value_.
        if (const auto typed = RowNumber(buddy_->text());
            typed && *typed >= minimum_ && *typed <= maximum_ && *typed == std::floor(*typed))
            base = static_cast<int>(*typed);
    }
    // The sum is taken in long long so that maximum_ + 1 cannot overflow int before the clamp; at
    // 999999999 the up arrow gives 999999999 again.
    const int next = static_cast<int>(std::clamp<long long>(static_cast<long long>(base) + direction, minimum_, maximum_));
    const QString text = QString::number(next);
    // At a range end, with the box already showing that number, nothing is written and Changed is
    // not emitted.
    if (next == value_ && (!buddy_ || buddy_->text() == text))
        return;
    value_ = next;
    if (buddy_)
        buddy_->setText(text);
    emit Changed();
}

DateTimeFrame CreateDateTimeFrame(QWidget* parent)
{
    DateTimeFrame f;
    f.frame = Named(new QGroupBox(QStringLiteral("Date and Time"), parent), "frmClock");
    f.label = Named(new QLabel(QStringLiteral("Available &formats:"), f.frame), "lblDateTimeFormats");
    f.list = Named(new QListWidget(f.frame), "lstDatetimeFormats");
    f.list->setSelectionMode(QAbstractItemView::SingleSelection);
    f.list->setMinimumSize(Twips(3435), Twips(1815));
    f.label->setBuddy(f.list);
    // The list takes the room the page is given, more of it than the preview below.
    QSizePolicy grows = f.frame->sizePolicy();
    grows.setVerticalStretch(2);
    f.frame->setSizePolicy(grows);
    auto* column = new QVBoxLayout(f.frame);
    column->addWidget(f.label);
    column->addWidget(f.list, 1);
    return f;
}

void FillDateTimeFrame(DateTimeFrame& frame, const QStringList& formats, const std::function<void()>& click)
{
    OnChoice(frame.list, click);
    // The names are stored before the list is filled and the first entry is chosen, so the handler
    // run by SelectEntry finds the name behind each row.
    frame.formats = formats;
    const QDateTime now = vb::Now();
    for (const QString& format : formats)
        frame.list->addItem(vb::FormatNamed(now, format));
    SelectEntry(frame.list, 0, click);
}

} // namespace grenlow::pages
