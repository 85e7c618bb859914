/*
 * Holds recordset values in two forms that convert one way only. TextRecords keep all-text records
 * as one character buffer, a length per value and a start per record. Recordset cells keep any
 * value compactly over a second TextBuffer, with a deque for values that fit no cell. A recordset
 * built over text records stays on them until the first append or SetValue, which calls MakeCells
 * to turn them into cells once and drop them. Cells are row-major: a value sits at record times
 * field count plus field.
 */
#include "platform/ado/Recordset.h"

#include "platform/vb/VbError.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace ado {

namespace {
// Error numbers carried by the VbErrors thrown below.
constexpr std::int32_t NameInUse = 3367;       // object already in collection
constexpr std::int32_t NoCurrentRecord = 3021; // either BOF or EOF is true
using vb::err::ItemNotFound;
using vb::err::OutOfMemory;

// Has the pages of a fresh buffer that is about to be filled mapped in one call rather than one fault
// at a time, which costs more than the filling where faults are dear (virtual machines). A hint only:
// a kernel that does not know it changes nothing.
void MapAhead(void* data, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    // Computed once, on the first call that reaches here.
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down to page boundaries, so only whole pages inside the
    // buffer are touched. With 4096-byte pages, data 0x1010 and 0x6000 bytes give start 0x2000 and
    // end 0x7000.
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    // Only a span of more than four whole pages is worth the call; the example above maps five.
    if (end > start + 4 * page)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}
} // namespace

// ---- text buffer --------------------------------------------------------------------------------

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), wide_(std::exchange(other.wide_, false))
{
}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept
{
    // Without this check, a self-move would free the buffer before taking it.
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        wide_ = std::exchange(other.wide_, false);
    }
    return *this;
}

TextBuffer::~TextBuffer() { std::free(data_); }

void TextBuffer::Reserve(qsizetype characters)
{
    // Grow makes the new capacity at least size plus the extra, which is `characters` here.
    if (characters > capacity_) {
        Grow(characters - size_);
        // Maps in only the unused room past the written characters, counted in bytes at the
        // current width.
        MapAhead(static_cast<char*>(data_) + size_ * (wide_ ? 2 : 1), static_cast<std::size_t>(capacity_ - size_) * (wide_ ? 2 : 1));
    }
}

void TextBuffer::Grow(qsizetype more)
{
    // Growth by half plus 64 keeps appends amortised. Capacity 100, full, growing by 10 gives
    // max(110, 214) = 214; an empty buffer gets max(more, 64).
    const qsizetype capacity = std::max(size_ + more, capacity_ + capacity_ / 2 + 64);
    void* grown = std::realloc(data_, static_cast<std::size_t>(capacity) * (wide_ ? 2 : 1));
    // realloc leaves the old block in place on failure, so the buffer stays as it was.
    if (!grown)
        throw std::bad_alloc();
    data_ = grown;
    capacity_ = capacity;
}

void TextBuffer::Append(QStringView text)
{
    const qsizetype n = text.size();
    // Room is ensured before a possible widening, so the wide copy below has the capacity it
    // needs.
    if (size_ + n > capacity_)
        Grow(n);
    const char16_t* s = text.utf16();
    if (wide_) {
        std::memcpy(static_cast<char16_t*>(data_) + size_, s, static_cast<std::size_t>(n) * 2);
        size_ += n;
        return;
    }
    // ORing every character stays at or below 0xFF only when each character does, so one test
    // covers the whole text.
    char16_t all = 0;
    for (qsizetype i = 0; i < n; ++i)
        all |= s[i];
    if (all <= 0xFF) {
        char* d = static_cast<char*>(data_) + size_;
        for (qsizetype i = 0; i < n; ++i)
            d[i] = static_cast<char>(s[i]);
        size_ += n;
        return;
    }
    // A character beyond Latin-1: the buffer turns to UTF-16 once, for good.
    auto* wide = static_cast<char16_t*>(std::malloc(static_cast<std::size_t>(capacity_) * 2));
    if (!wide)
        throw std::bad_alloc();
    const auto* narrow = static_cast<const unsigned char*>(data_);
    for (qsizetype k = 0; k < size_; ++k)
        wide[k] = narrow[k];
    std::free(data_);
    data_ = wide;
    wide_ = true;
    // Now wide, the second call takes the memcpy branch, and capacity already suffices.
    Append(text);
}

void TextBuffer::AppendLatin1(const char* text, qsizetype length)
{
    // A Latin-1 byte is its own code point, so a wide buffer takes it zero-extended and nothing
    // ever needs widening here.
    if (size_ + length > capacity_)
        Grow(length);
    if (wide_) {
        char16_t* d = static_cast<char16_t*>(data_) + size_;
        for (qsizetype i = 0; i < length; ++i)
            d[i] = static_cast<unsigned char>(text[i]);
    } else if (length > 0) {
        std::memcpy(static_cast<char*>(data_) + size_, text, static_cast<std::size_t>(length));
    }
    size_ += length;
}

// No bounds check: callers pass spans they recorded themselves.
QString TextBuffer::Mid(qsizetype start, qsizetype length) const
{
    if (wide_)
        return QString(reinterpret_cast<const QChar*>(static_cast<const char16_t*>(data_) + start), length);
    return QString::fromLatin1(static_cast<const char*>(data_) + start, length);
}

// ---- text records -------------------------------------------------------------------------------

void TextRecords::CheckRoom(qsizetype more) const
{
    // Offsets are 32 bits: far beyond the largest text source, but checked rather than wrapped.
    if (text_.Size() + more > qsizetype(UINT32_MAX))
        throw vb::VbError(OutOfMemory, QStringLiteral("ADODB.Recordset"), QStringLiteral("The records hold too much text."));
}

void TextRecords::EndValue()
{
    // CheckRoom(0) refuses text that already runs past 32-bit offsets before the value's end is
    // stored.
    CheckRoom(0);
    if (ValueLength() > MaxValue)
        throw vb::VbError(OutOfMemory, QStringLiteral("ADODB.Recordset"),
                          QStringLiteral("A value of the records is longer than %1 characters.").arg(MaxValue));
    // A 65535-character limit is exactly what the 16-bit length can hold.
    EndValueAt(text_.Size());
}

void TextRecords::ReserveValues(qsizetype values, qsizetype records)
{
    // Negative estimates are clamped to zero.
    lengths_.reserve(static_cast<std::size_t>(std::max<qsizetype>(values, 0)));
    firsts_.reserve(static_cast<std::size_t>(std::max<qsizetype>(records, 0)));
    starts_.reserve(static_cast<std::size_t>(std::max<qsizetype>(records, 0)));
}

QVariant TextRecords::Value(int record, int index) const
{
    // firsts_ holds each record's end in lengths_, so the record's first value begins at the
    // previous record's end.
    const std::size_t first = record == 0 ? 0 : firsts_[static_cast<std::size_t>(record) - 1];
    const std::size_t value = first + static_cast<std::size_t>(index);
    // Past the record's own values, such as a field added after it was written, the value reads
    // null.
    if (value >= firsts_[static_cast<std::size_t>(record)])
        return QVariant();
    qsizetype start = starts_[static_cast<std::size_t>(record)];
    // A value's start is the record's start plus the lengths before it. With firsts_ {3, 5},
    // record 1, index 1: first 3, value 4, start = starts_[1] + lengths_[3].
    for (std::size_t k = first; k < value; ++k)
        start += lengths_[k];
    return text_.Mid(start, lengths_[value]);
}

void TextRecords::Truncate(int records)
{
    // Negative counts and counts that keep every record change nothing.
    if (records < 0 || records >= RecordCount())
        return;
    const std::uint32_t values = records == 0 ? 0 : firsts_[static_cast<std::size_t>(records) - 1];
    // The first record dropped starts where the text kept ends.
    const qsizetype end = starts_[static_cast<std::size_t>(records)];
    firsts_.resize(static_cast<std::size_t>(records));
    starts_.resize(static_cast<std::size_t>(records));
    lengths_.resize(values);
    text_.Truncate(end);
    // Any value or record written after the last complete record is dropped as well, and writing
    // resumes at the cut.
    valueStart_ = recordStart_ = end;
}

// ---- recordset ----------------------------------------------------------------------------------

void Recordset::Cells::push_back(const Cell& cell)
{
    // A new block is needed only when every existing block is full, so cells never move once
    // written.
    if (size_ == blocks_.size() * BlockSize) {
        // The block stays uninitialised; only cells up to size_ are ever read.
        auto block = std::make_unique_for_overwrite<Block>();
        MapAhead(block.get(), sizeof(Block));
        blocks_.push_back(std::move(block));
    }
    Set(size_++, cell);
}

void Recordset::Cells::resize(std::size_t size)
{
    if (size >= size_)
        return;
    size_ = size;
    // Blocks past the one holding the last cell are freed: 16385 cells keep two blocks.
    blocks_.resize((size + BlockSize - 1) / BlockSize);
}

Recordset::Recordset(TextRecords records) : textRecords_(std::make_unique<TextRecords>(std::move(records))) {}

void Recordset::AppendField(const QString& name)
{
    if (name.isEmpty())
        throw vb::VbError(NameInUse, QStringLiteral("ADODB.Fields"), QStringLiteral("A field name cannot be empty."));
    // Names are stored case-folded in index_, which makes lookups and the duplicate test ignore
    // case.
    const QString key = name.toCaseFolded();
    if (index_.contains(key))
        throw vb::VbError(NameInUse, QStringLiteral("ADODB.Fields"),
                          QStringLiteral("Object already in collection: field '%1'.").arg(name));
    // Widen existing records by one null value (text records read null past their values).
    const int count = RecordCount();
    const int oldWidth = FieldCount();
    // Text records need no widening. Cell records are rebuilt with a null appended after each
    // record's old cells; with no fields before, each record becomes one null cell.
    if (count > 0 && !textRecords_) {
        Cells widened;
        for (int r = 0; r < count; ++r) {
            for (int f = 0; f < oldWidth; ++f)
                widened.push_back(cells_[static_cast<size_t>(r) * oldWidth + f]);
            widened.push_back(Cell());
        }
        cells_ = std::move(widened);
    }
    index_.insert(key, oldWidth);
    fields_.append(name);
    // With fields present, the record count comes from the cells, so the field-less counter is
    // reset.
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

int Recordset::RecordCount() const
{
    if (textRecords_)
        return textRecords_->RecordCount();
    // Integer division leaves out a record whose values are only partly appended.
    return FieldCount() == 0 ? records_ : static_cast<int>(cells_.size()) / FieldCount();
}

Recordset::Cell Recordset::MakeCell(QVariant&& value)
{
    Cell cell;
    if (value.isNull())
        return cell;
    // Whole numbers, doubles and texts that fit get a cell of their own; every other type, such as
    // bool or int, goes to others_.
    switch (value.typeId()) {
    case QMetaType::LongLong:
        cell.kind = Cell::LongLong;
        cell.number = value.toLongLong();
        return cell;
    case QMetaType::Double:
        cell.kind = Cell::Double;
        cell.real = value.toDouble();
        return cell;
    case QMetaType::QString: {
        const QString* text = static_cast<const QString*>(value.constData());
        // TextCell takes the offset from the buffer's size before the text is appended, so the
        // span points at this text.
        if (TextCell(text->size(), cell)) {
            text_.Append(*text);
            return cell;
        }
        break;
    }
    default: break;
    }
    cell.kind = Cell::Other;
    // Other cells hold an index into others_; a deque keeps earlier entries in place as it grows.
    cell.other = static_cast<qint64>(others_.size());
    others_.push_back(std::move(value));
    return cell;
}

QVariant Recordset::CellValue(const Cell& cell) const
{
    switch (cell.kind) {
    case Cell::Text: return text_.Mid(cell.text.start, cell.text.length);
    case Cell::LongLong: return QVariant(static_cast<qlonglong>(cell.number));
    case Cell::Double: return QVariant(cell.real);
    case Cell::Other: return others_[static_cast<std::size_t>(cell.other)];
    case Cell::Null: break;
    }
    return QVariant();
}

void Recordset::MakeCells()
{
    if (!textRecords_)
        return;
    // The text records are moved out first, so the recordset is on cells from here on and later
    // calls return at once.
    const auto text = std::move(textRecords_);
    const int count = text->RecordCount();
    const int width = FieldCount();
    // Without fields the record count lives in records_; with fields it follows from the cells.
    records_ = width == 0 ? count : 0;
    cells_.clear();
    for (int r = 0; r < count; ++r)
        for (int f = 0; f < width; ++f)
            cells_.push_back(MakeCell(text->Value(r, f)));
}

int Recordset::TakeRecord(std::vector<QVariant>& values)
{
    MakeCells();
    const int width = FieldCount();
    if (width == 0) {
        values.clear();
        // Without fields a record is only a count; the index returned is that of the new record.
        return records_++;
    }
    // Resizing pads missing values with nulls and drops extras, so every record takes exactly one
    // cell per field.
    values.resize(static_cast<size_t>(width));
    for (auto& v : values)
        cells_.push_back(MakeCell(std::move(v)));
    values.clear();
    // The index is right when no partial record was pending before this call.
    return RecordCount() - 1;
}

void Recordset::AppendCell(const Cell& cell)
{
    // Every append converts text records first, so values never mix between the two forms.
    MakeCells();
    cells_.push_back(cell);
}

void Recordset::AppendNumber(qint64 value)
{
    Cell cell;
    cell.kind = Cell::LongLong;
    cell.number = value;
    AppendCell(cell);
}

void Recordset::AppendReal(double value)
{
    Cell cell;
    cell.kind = Cell::Double;
    cell.real = value;
    AppendCell(cell);
}

bool Recordset::TextCell(qsizetype length, Cell& cell) const
{
    // Both the start and the end of the span must fit 32 bits, checked without overflowing.
    if (text_.Size() > qsizetype(UINT32_MAX) || length > qsizetype(UINT32_MAX) - text_.Size())
        return false;
    cell.kind = Cell::Text;
    cell.text = {static_cast<std::uint32_t>(text_.Size()), static_cast<std::uint32_t>(length)};
    return true;
}

void Recordset::AppendText(QStringView text)
{
    Cell cell;
    // When the span does not fit, the text is kept as an Other value instead.
    if (!TextCell(text.size(), cell)) {
        AppendValue(text.toString());
        return;
    }
    text_.Append(text);
    AppendCell(cell);
}

void Recordset::AppendLatin1(const char* text, qsizetype length)
{
    Cell cell;
    if (!TextCell(length, cell)) {
        AppendValue(QString::fromLatin1(text, length));
        return;
    }
    text_.AppendLatin1(text, length);
    AppendCell(cell);
}

void Recordset::AppendValue(QVariant value)
{
    MakeCells();
    AppendCell(MakeCell(std::move(value)));
}

// Takes its own copy of the values, so the caller's vector is left as it was.
int Recordset::AddRecord(std::vector<QVariant> values) { return TakeRecord(values); }

void Recordset::CheckIndex(int record, int field) const
{
    if (record < 0 || record >= RecordCount())
        throw vb::VbError(NoCurrentRecord, QStringLiteral("ADODB.Recordset"),
                          QStringLiteral("Either BOF or EOF is True: there is no record %1.").arg(record + 1));
    if (field < 0 || field >= FieldCount())
        throw vb::VbError(ItemNotFound, QStringLiteral("ADODB.Fields"),
                          QStringLiteral("Item cannot be found in the collection: field %1.").arg(field));
}

QVariant Recordset::Value(int record, int field) const
{
    CheckIndex(record, field);
    // Text records answer directly, without turning into cells.
    if (textRecords_)
        return textRecords_->Value(record, field);
    return CellValue(cells_[static_cast<size_t>(record) * FieldCount() + field]);
}

void Recordset::SetValue(int record, int field, QVariant value)
{
    CheckIndex(record, field);
    MakeCells();
    // The text a replaced value held stays in the buffer unused: values are set rarely.
    cells_.Set(static_cast<size_t>(record) * FieldCount() + field, MakeCell(std::move(value)));
}

void Recordset::Truncate(int count)
{
    // A negative count drops every record.
    if (count < 0)
        count = 0;
    if (count >= RecordCount())
        return;
    if (textRecords_)
        textRecords_->Truncate(count);
    else if (FieldCount() == 0)
        records_ = count;
    else
        cells_.resize(static_cast<size_t>(count) * FieldCount());
}

} // namespace ado
