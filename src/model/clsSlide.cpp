/*
 * Reads and writes a slide's settings tag value and keeps the scroll settings of every connection
 * in three parallel arrays of Size entries, indexed by connection number. Each accessor that takes
 * the number as text goes through Index, which parses it and throws subscript out of range outside
 * 0 to Size - 1.
 */
#include "model/clsSlide.h"

#include "model/TagLayout.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

#include <QStringList>
#include <QVariant>

namespace grenlow {

namespace {
const QString Source = QStringLiteral("clsSlide");

vb::VbError OutOfRange()
{
    return vb::VbError(vb::err::SubscriptOutOfRange, Source, QStringLiteral("Subscript out of range"));
}

// Only the upper bound is checked; every caller passes an index of 0 or more.
const QString& Part(const QStringList& parts, int i)
{
    if (i >= parts.size())
        throw OutOfRange();
    return parts[i];
}
} // namespace

void clsSlide::SetTagString(const QString& value)
{
    try {
        // "3\t1\t" splits into "3", "1" and an empty last part, while the older "3\t" gives two
        // parts; so does "3\t1" without its last TAB, which therefore reads refresh 0.
        const QStringList parts = value.split(u'\t');
        hideWhenNoData_ = vb::CInt(QVariant(Part(parts, 0)));
        if (parts.size() == 2)
            refreshLinkedObjects_ = 0;
        else
            refreshLinkedObjects_ = vb::CInt(QVariant(Part(parts, 1)));
    } catch (...) {
        // Any failure, a missing field included, becomes own error 1; a hide value already stored
        // stays.
        throw vb::VbError(vb::OwnError(1), Source, QStringLiteral("Error setting connection tag."));
    }
}

QString clsSlide::TagString() const
{
    return JoinClosed({QString::number(hideWhenNoData_), QString::number(refreshLinkedObjects_)});
}

int clsSlide::Index(const QString& connectionNumber)
{
    const std::int32_t n = TagWholeNumber(connectionNumber);
    // A number outside the arrays, such as 1000, throws before any array is touched.
    if (n < 0 || n >= Size)
        throw OutOfRange();
    return n;
}

void clsSlide::AddScrollInfo(const QString& connectionPart, const QString& value)
{
    const QStringList parts = value.split(u'\t');
    // Index runs before any field is stored, so a bad connection number leaves all three arrays
    // unchanged.
    const int i = Index(connectionPart);
    scrollEnabled_[i] = vb::CBool(QVariant(Part(parts, 0)));
    scrollStep_[i] = TagWholeNumber(Part(parts, 1));
    scrollTime_[i] = TagWholeNumber(Part(parts, 2));
}

QString clsSlide::ScrollInfo(const QString& connectionNumber) const
{
    const int i = Index(connectionNumber);
    return JoinOpen({BoolWord(scrollEnabled_[i]), QString::number(scrollStep_[i]), QString::number(scrollTime_[i])});
}

bool clsSlide::ScrollEnabled(const QString& connectionNumber) const { return scrollEnabled_[Index(connectionNumber)]; }
std::int32_t clsSlide::ScrollStep(const QString& connectionNumber) const { return scrollStep_[Index(connectionNumber)]; }
std::int32_t clsSlide::ScrollTime(const QString& connectionNumber) const { return scrollTime_[Index(connectionNumber)]; }
void clsSlide::SetScrollEnabled(const QString& connectionNumber, bool value) { scrollEnabled_[Index(connectionNumber)] = value; }
void clsSlide::SetScrollStep(const QString& connectionNumber, std::int32_t value) { scrollStep_[Index(connectionNumber)] = value; }
void clsSlide::SetScrollTime(const QString& connectionNumber, std::int32_t value) { scrollTime_[Index(connectionNumber)] = value; }

} // namespace grenlow
