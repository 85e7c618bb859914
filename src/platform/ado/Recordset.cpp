#include "platform/ado/Recordset.h"

#include "platform/vb/VbError.h"

namespace ado {

namespace {
constexpr std::int32_t NameInUse = 3367;        // object already in collection
constexpr std::int32_t ItemNotFound = 3265;     // item cannot be found in the collection
constexpr std::int32_t NoCurrentRecord = 3021;  // either BOF or EOF is true
} // namespace

void Recordset::AppendField(const QString& name)
{
    if (name.isEmpty())
        throw vb::VbError(NameInUse, QStringLiteral("ADODB.Fields"), QStringLiteral("A field name cannot be empty."));
    const QString key = name.toCaseFolded();
    if (index_.contains(key))
        throw vb::VbError(NameInUse, QStringLiteral("ADODB.Fields"),
                          QStringLiteral("Object already in collection: field '%1'.").arg(name));
    // Widen existing records by one null value.
    const int count = RecordCount();
    const int oldWidth = FieldCount();
    if (count > 0) {
        std::vector<QVariant> widened;
        widened.reserve(static_cast<size_t>(count) * (oldWidth + 1));
        for (int r = 0; r < count; ++r) {
            for (int f = 0; f < oldWidth; ++f)
                widened.push_back(std::move(cells_[static_cast<size_t>(r) * oldWidth + f]));
            widened.emplace_back();
        }
        cells_ = std::move(widened);
    }
    index_.insert(key, oldWidth);
    fields_.append(name);
    records_ = 0;
}

const QString& Recordset::FieldName(int field) const
{
    if (field < 0 || field >= FieldCount())
        throw vb::VbError(ItemNotFound, QStringLiteral("ADODB.Fields"),
                          QStringLiteral("Item cannot be found in the collection: field %1.").arg(field));
    return fields_[field];
}

int Recordset::FieldIndex(const QString& name) const
{
    return index_.value(name.toCaseFolded(), -1);
}

int Recordset::AddRecord(std::vector<QVariant> values)
{
    const int width = FieldCount();
    if (width == 0)
        return records_++;
    values.resize(static_cast<size_t>(width));
    for (auto& v : values)
        cells_.push_back(std::move(v));
    return RecordCount() - 1;
}

void Recordset::CheckIndex(int record, int field) const
{
    if (record < 0 || record >= RecordCount())
        throw vb::VbError(NoCurrentRecord, QStringLiteral("ADODB.Recordset"),
                          QStringLiteral("Either BOF or EOF is True: there is no record %1.").arg(record + 1));
    if (field < 0 || field >= FieldCount())
        throw vb::VbError(ItemNotFound, QStringLiteral("ADODB.Fields"),
                          QStringLiteral("Item cannot be found in the collection: field %1.").arg(field));
}

const QVariant& Recordset::Value(int record, int field) const
{
    CheckIndex(record, field);
    return cells_[static_cast<size_t>(record) * FieldCount() + field];
}

void Recordset::SetValue(int record, int field, QVariant value)
{
    CheckIndex(record, field);
    cells_[static_cast<size_t>(record) * FieldCount() + field] = std::move(value);
}

void Recordset::Truncate(int count)
{
    if (count < 0)
        count = 0;
    if (count >= RecordCount())
        return;
    if (FieldCount() == 0)
        records_ = count;
    else
        cells_.resize(static_cast<size_t>(count) * FieldCount());
}

void Recordset::Reserve(int records)
{
    cells_.reserve(static_cast<size_t>(records) * FieldCount());
}

} // namespace ado
