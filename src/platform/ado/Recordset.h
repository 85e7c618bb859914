#pragma once
// The in-memory recordset: named fields and records held whole in memory, any record answered
// directly. Database reads, text files and workbook ranges all end up in one of these.
// Field names match without regard to case, as the data layer's callers expect.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace ado {

class Recordset {
public:
    // Appends a field. Throws vb::VbError when the name is empty or already present (any case).
    void AppendField(const QString& name);
    // True when a field of that name (any case) exists.
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const QString& FieldName(int field) const;
    const QStringList& FieldNames() const { return fields_; }
    // Index of a field by name, any case; -1 when there is none.
    int FieldIndex(const QString& name) const;

    int RecordCount() const { return FieldCount() == 0 ? records_ : static_cast<int>(cells_.size()) / FieldCount(); }

    // Adds a record; missing values are null, extra values are dropped. Returns its index.
    int AddRecord(std::vector<QVariant> values = {});
    // Value of a record (0-based) and field (0-based). Throws vb::VbError when out of range.
    const QVariant& Value(int record, int field) const;
    void SetValue(int record, int field, QVariant value);
    // Keeps the first `count` records and drops the rest.
    void Truncate(int count);
    void Reserve(int records);

private:
    void CheckIndex(int record, int field) const;

    QStringList fields_;
    QHash<QString, int> index_; // case-folded name -> field
    std::vector<QVariant> cells_; // row-major
    int records_ = 0; // record count while there are no fields
};

} // namespace ado
