#pragma once
// The in-memory recordset: named fields and records held whole in memory, any record answered
// directly. Database reads, text files and workbook ranges all end up in one of these.
// Field names match without regard to case, as the data layer's callers expect.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace ado {

// Records whose values are all text, held compactly for large text sources: the texts end to end
// in one buffer (one byte a character while every character is Latin-1, two bytes once one is not)
// and one end offset per value. A record holds its values in field order; a field after its last
// value reads null.
class TextRecords {
public:
    // Room for this many characters, so that the buffer need not move while it grows.
    void Reserve(qsizetype characters);
    // Appends text to the value being written.
    void Append(QStringView text);
    // Characters of the value being written so far.
    qsizetype ValueLength() const { return Size() - (ends_.empty() ? 0 : ends_.back()); }
    // Ends the value being written (perhaps empty) and the record being written.
    void EndValue();
    void EndRecord() { firsts_.push_back(static_cast<std::uint32_t>(ends_.size())); }

    int RecordCount() const { return static_cast<int>(firsts_.size()); }
    // A value of a record: text, or null past the record's last value. The indexes must be valid.
    QVariant Value(int record, int index) const;
    void Truncate(int records);

    TextRecords() = default;
    TextRecords(TextRecords&& other) noexcept;
    TextRecords& operator=(TextRecords&& other) noexcept;
    ~TextRecords();

private:
    qsizetype Size() const { return size_; }
    // Room for `more` characters past the end, growing by half at least.
    void Grow(qsizetype more);

    // Latin-1 bytes while every character fits, UTF-16 from the first one that does not.
    void* text_ = nullptr;
    qsizetype size_ = 0;     // characters
    qsizetype capacity_ = 0; // characters
    bool wide_ = false;
    std::vector<std::uint32_t> ends_;   // where each value ends in the buffer
    std::vector<std::uint32_t> firsts_; // past the last value of each record, in ends_
};

class Recordset {
public:
    Recordset() = default;
    // A recordset over text records; its fields are appended afterwards.
    explicit Recordset(TextRecords records);

    // Appends a field. Throws vb::VbError when the name is empty or already present (any case).
    void AppendField(const QString& name);
    // True when a field of that name (any case) exists.
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const QString& FieldName(int field) const;
    const QStringList& FieldNames() const { return fields_; }
    // Index of a field by name, any case; -1 when there is none.
    int FieldIndex(const QString& name) const;

    int RecordCount() const;

    // Adds a record; missing values are null, extra values are dropped. Returns its index.
    int AddRecord(std::vector<QVariant> values = {});
    // Value of a record (0-based) and field (0-based). Throws vb::VbError when out of range.
    QVariant Value(int record, int field) const;
    void SetValue(int record, int field, QVariant value);
    // Keeps the first `count` records and drops the rest.
    void Truncate(int count);
    void Reserve(int records);

private:
    void CheckIndex(int record, int field) const;
    // Moves text records into the general cells before a change they cannot hold.
    void MakeCells();

    QStringList fields_;
    QHash<QString, int> index_; // case-folded name -> field
    std::vector<QVariant> cells_; // row-major
    int records_ = 0; // record count while there are no fields
    std::unique_ptr<TextRecords> text_; // the records, while they are text records
};

} // namespace ado
