#pragma once
// The in-memory recordset: named fields and records held whole in memory, any record answered
// directly. Database reads, text files and workbook ranges all end up in one of these.
// Field names match without regard to case, as the data layer's callers expect.
// Values are held compactly, for tables of a million values: texts end to end in one buffer,
// whole numbers and doubles in place, a value is made a QVariant only when it is asked for.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

namespace ado {

// Characters end to end: one byte each while every character is Latin-1, two bytes from the first
// one that is not. A large buffer grows in place (realloc), without a second copy in memory.
class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&& other) noexcept;
    ~TextBuffer();

    // Room for this many characters, so that the buffer need not move while it grows.
    void Reserve(qsizetype characters);
    void Append(QStringView text);
    // Appends Latin-1 text, one byte per character.
    void AppendLatin1(const char* text, qsizetype length);
    qsizetype Size() const { return size_; }
    // For writers that fill the buffer themselves: room for `more` characters past the end, and the
    // buffer's start (char while narrow, char16_t once wide); SetSize() then marks what was written.
    void* Room(qsizetype more)
    {
        if (size_ + more > capacity_)
            Grow(more);
        return data_;
    }
    bool Wide() const { return wide_; }
    void SetSize(qsizetype size) { size_ = size; }
    QString Mid(qsizetype start, qsizetype length) const;
    void Truncate(qsizetype size) { size_ = std::min(size, size_); }

private:
    void Grow(qsizetype more);

    void* data_ = nullptr;
    qsizetype size_ = 0;     // characters
    qsizetype capacity_ = 0; // characters
    bool wide_ = false;
};

// Records whose values are all text, for large text sources: the length of each value (two bytes)
// and where each record starts in the buffer. A record holds its values in field order; a field
// after its last value reads null.
class TextRecords {
public:
    // Longest value held; EndValue() refuses a longer one.
    static constexpr qsizetype MaxValue = 65535;

    void Reserve(qsizetype characters) { text_.Reserve(characters); }
    // Room for about this many values and records in all (an estimate: they still grow past it).
    void ReserveValues(qsizetype values, qsizetype records);
    qsizetype ValueCount() const { return static_cast<qsizetype>(lengths_.size()); }
    // Appends text to the value being written.
    void Append(QStringView text) { text_.Append(text); }
    void Append(QLatin1StringView text) { text_.AppendLatin1(text.data(), text.size()); }
    // Characters of the value being written so far.
    qsizetype ValueLength() const { return text_.Size() - valueStart_; }
    // Ends the value being written (perhaps empty) and the record being written.
    void EndValue();
    void EndRecord()
    {
        firsts_.push_back(static_cast<std::uint32_t>(lengths_.size()));
        starts_.push_back(static_cast<std::uint32_t>(recordStart_));
        recordStart_ = valueStart_;
    }

    // For readers that split text themselves, one pass and no call per value: Room() gives the
    // buffer's start with room for `more` characters past its end (Char is char while the text is
    // narrow, char16_t once wide); the reader writes there, ends values at offsets from the start
    // (each at most MaxValue past LastEnd()) and sets the size of what it wrote. Offsets up to the
    // room's end fit the 32-bit offsets.
    template <class Char>
    Char* Room(qsizetype more);
    bool Wide() const { return text_.Wide(); }
    qsizetype TextSize() const { return text_.Size(); }
    void SetTextSize(qsizetype size) { text_.SetSize(size); }
    qsizetype LastEnd() const { return valueStart_; }
    void EndValueAt(qsizetype end)
    {
        lengths_.push_back(static_cast<std::uint16_t>(end - valueStart_));
        valueStart_ = end;
    }

    int RecordCount() const { return static_cast<int>(firsts_.size()); }
    // A value of a record: text, or null past the record's last value. The indexes must be valid.
    QVariant Value(int record, int index) const;
    void Truncate(int records);

private:
    void CheckRoom(qsizetype more) const;

    TextBuffer text_;
    std::vector<std::uint16_t> lengths_; // of each value
    std::vector<std::uint32_t> firsts_;  // past the last value of each record, in lengths_
    std::vector<std::uint32_t> starts_;  // where each record's first value starts in the buffer
    qsizetype valueStart_ = 0;           // where the value being written starts
    qsizetype recordStart_ = 0;          // where the record being written starts
};

template <class Char>
Char* TextRecords::Room(qsizetype more)
{
    CheckRoom(more);
    return static_cast<Char*>(text_.Room(more));
}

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
    // Adds a record, taking the values out of `values` (left empty, its room kept for the next).
    int TakeRecord(std::vector<QVariant>& values);
    // Appends one value after the last: the values of a record follow one another in field order,
    // and a record counts once it holds a value for every field. For readers that fill records
    // without making a QVariant of each value. There must be fields.
    void AppendNull() { AppendCell(Cell()); }
    void AppendNumber(qint64 value);
    void AppendReal(double value);
    void AppendText(QStringView text);
    void AppendLatin1(const char* text, qsizetype length); // one byte per character
    void AppendValue(QVariant value);
    // Value of a record (0-based) and field (0-based). Throws vb::VbError when out of range.
    QVariant Value(int record, int field) const;
    void SetValue(int record, int field, QVariant value);
    // Keeps the first `count` records and drops the rest.
    void Truncate(int count);

private:
    // One value: null, text in the buffer, a whole number or a double in place, or any other value
    // among the others.
    struct Cell {
        enum Kind : std::uint8_t { Null, Text, LongLong, Double, Other };
        struct Span {
            std::uint32_t start; // where it starts in the buffer
            std::uint32_t length;
        };
        union {
            qint64 number = 0;
            double real;
            Span text;    // Text
            qint64 other; // Other: its index in others_
        };
        Kind kind = Null;
    };

    // Cells in blocks of a fixed size: appending never moves what is held, and each block is one
    // allocation of its own rather than many small ones. A block holds the eight bytes of each
    // cell's value apart from the kinds, one byte each, so that a cell takes nine bytes, not sixteen.
    class Cells {
    public:
        std::size_t size() const { return size_; }
        Cell operator[](std::size_t i) const
        {
            const Block& block = *blocks_[i / BlockSize];
            Cell cell;
            std::memcpy(&cell.number, &block.values[i % BlockSize], sizeof cell.number);
            cell.kind = block.kinds[i % BlockSize];
            return cell;
        }
        void Set(std::size_t i, const Cell& cell)
        {
            Block& block = *blocks_[i / BlockSize];
            std::memcpy(&block.values[i % BlockSize], &cell.number, sizeof cell.number);
            block.kinds[i % BlockSize] = cell.kind;
        }
        void push_back(const Cell& cell);
        void resize(std::size_t size); // shrinks only
        void clear() { resize(0); }

    private:
        static constexpr std::size_t BlockSize = 16384;
        // Raw memory that appending writes into: a block is made without initialising it.
        struct Block {
            qint64 values[BlockSize];
            Cell::Kind kinds[BlockSize];
        };
        static_assert(std::is_trivially_copyable_v<Block> && std::is_trivially_default_constructible_v<Block>
                      && sizeof(Cell::Span) == sizeof(qint64));
        std::vector<std::unique_ptr<Block>> blocks_;
        std::size_t size_ = 0;
    };

    // A text cell for text of this length about to be appended to the buffer; false when its place
    // does not fit in a cell (the text is then held as another value).
    bool TextCell(qsizetype length, Cell& cell) const;
    void CheckIndex(int record, int field) const;
    void AppendCell(const Cell& cell);
    Cell MakeCell(QVariant&& value);
    QVariant CellValue(const Cell& cell) const;
    // Moves text records into cells before a change they cannot hold.
    void MakeCells();

    QStringList fields_;
    QHash<QString, int> index_; // case-folded name -> field
    Cells cells_;               // row-major
    TextBuffer text_;           // the texts of the cells
    std::deque<QVariant> others_;
    int records_ = 0; // record count while there are no fields
    std::unique_ptr<TextRecords> textRecords_; // the records, while they are text records
};

} // namespace ado
