/*
 * Stores connections in a fixed array of ConnectionSlots indexed by number for lookup, with a
 * second list that keeps the order in which they were added. It also formats the log line for a
 * failing shape record.
 */
#include "runtime/RuntimeRecords.h"

#include "platform/vb/VbError.h"

namespace grenlow {

namespace {
// Valid numbers run from 0 to ConnectionSlots − 1.
bool InRange(int number) { return number >= 0 && number < ConnectionSlots; }
} // namespace

bool ConnectionsByNumber::Exists(int number) const
{
    return InRange(number) && byNumber_[static_cast<std::size_t>(number)] != nullptr;
}

void ConnectionsByNumber::Add(int number, std::shared_ptr<clsConnection> connection)
{
    if (!InRange(number))
        throw vb::VbError(vb::err::SubscriptOutOfRange, QStringLiteral("clsRuntime"), QStringLiteral("Subscript out of range"));
    // A duplicate number raises the collection's key error before either store changes, so the
    // array and the order list stay consistent.
    if (Exists(number))
        throw vb::VbError(vb::err::KeyAlreadyInCollection, QStringLiteral("Collection"),
                          QStringLiteral("This key is already associated with an element of this collection"));
    byNumber_[static_cast<std::size_t>(number)] = connection;
    // Numbers() follows this insertion order, not numeric order: adding 5 and then 2 yields {5,
    // 2}.
    order_.emplace_back(number, std::move(connection));
}

const std::shared_ptr<clsConnection>& ConnectionsByNumber::Item(int number) const
{
    // An out-of-range number takes this path too, raising an invalid call here rather than the
    // subscript error that Add raises.
    if (!Exists(number))
        throw vb::VbError(vb::err::InvalidProcedureCall, QStringLiteral("Collection"),
                          QStringLiteral("Invalid procedure call or argument"));
    return byNumber_[static_cast<std::size_t>(number)];
}

std::vector<int> ConnectionsByNumber::Numbers() const
{
    std::vector<int> numbers;
    numbers.reserve(order_.size());
    for (const Entry& e : order_)
        numbers.push_back(e.first);
    return numbers;
}

QString RecordFailureText(const clsRTShapeInfo& record, int slideIndex, const QString& description)
{
    // The shape number is cast to int, so the text shows it as a whole number.
    return QStringLiteral("Connection %1, slide %2, shape %3: %4")
        .arg(ConnectionNumberText(record.Connection), QString::number(slideIndex),
             QString::number(static_cast<int>(record.ShapeNumber)), description);
}

} // namespace grenlow
