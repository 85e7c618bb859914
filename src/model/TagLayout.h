#pragma once
// Keys and value layouts of the tags that hold every connection, slide setting and shape link inside
// a presentation. Pure text functions; the walks over a host tag collection are in TagWalks.h.
#include "platform/vb/VbError.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace grenlow {

namespace tagkey {
// Bare prefix of every key; the off-line copy removes every tag that begins with it.
inline const QString Prefix = QStringLiteral("KELBRIN");

// Presentation.
inline const QString Version = QStringLiteral("KELBRIN VERSION");
inline const QString DisplayType = QStringLiteral("KELBRIN DISPLAYTYPE");
inline const QString Connection = QStringLiteral("KELBRIN CONNECTION");   // + "001"
inline const QString DistributionStart = QStringLiteral("KELBRIN DISTRIBUTION START");
inline const QString DistributionStop = QStringLiteral("KELBRIN DISTRIBUTION STOP");
inline const QString DistributionComputer = QStringLiteral("KELBRIN DISTRIBUTION COMPUTER");

// Slide.
inline const QString SlideProperties = QStringLiteral("KELBRIN SLIDE PROPERTIES");
inline const QString ScrollStep = QStringLiteral("KELBRIN SCROLLSTEP");   // + "1" (no leading zeros)

// Shape, in the order in which a tag name is tried against them.
inline const QString ColumnType = QStringLiteral("KELBRIN COLUMN TYPE");
inline const QString ColumnTag = QStringLiteral("KELBRIN COLUMN TAG");
inline const QString ColumnName = QStringLiteral("KELBRIN COLUMN COLUMNNAME");
inline const QString ColumnRow = QStringLiteral("KELBRIN COLUMN ROW");
inline const QString ColumnDateFormat = QStringLiteral("KELBRIN COLUMN DATE FORMAT");
inline const QString ColumnObjectFolder = QStringLiteral("KELBRIN COLUMN OBJECT FOLDER");
// The stored spelling is "EXTESION"; decks in the field carry it, so it stays.
inline const QString ColumnObjectExtension = QStringLiteral("KELBRIN COLUMN OBJECT EXTESION");
} // namespace tagkey

// Link kinds of a shape ("KELBRIN COLUMN TYPE", stored as the kind's number). A stored number that
// is none of these is kept as it stands and links nothing.
enum class LinkKind : std::int32_t { None = 0, Clock = 1, TextField = 2, DataObject = 3, Graph = 4 };

// Largest connection number; numbers run from "001" to "999".
constexpr int MaxConnections = 999;

// A connection number read once from the text a tag holds ("001", "1"): its value, 0 to 999, or the
// error the text gives (13 when it is no number, 9 when it is outside 0..999). The error is kept, not
// raised, so that a reader that never needs the number (editing) accepts any text, while the one that
// does (a show) raises the same error where it takes the number.
class ConnectionNumber {
public:
    ConnectionNumber() = default; // no text: Value() raises 13
    static ConnectionNumber Read(const QString& text);
    // The connection of that number (for tests and the writers' own numbers).
    static ConnectionNumber Of(int number);
    bool Valid() const { return value_ >= 0; }
    // Throws the reading's error when the text named no connection.
    int Value() const;

private:
    int value_ = -1;
    // The reading's error when the text named no connection; none for a number and for no text
    // (whose error, 13, is made when raised: every shape's link holds a number, most a good one).
    std::shared_ptr<const vb::VbError> error_;
};

// A tag belongs to a key when its name begins with the key, compared case-sensitively.
bool TagMatches(const QString& tagName, const QString& key);

// The part of a matching tag name after the key ("001" of KELBRIN CONNECTION001).
QString TagSuffix(const QString& tagName, const QString& key);

// True for the tag of a connection: the connection key and a connection number after it. A number
// above 999 names no connection (a presentation holds at most 999), and its tag is none.
bool IsConnectionTag(const QString& tagName);

// Closed layout: a TAB after every field, the last one too.
QString JoinClosed(const QStringList& fields);
// Open layout: TABs only between fields.
QString JoinOpen(const QStringList& fields);
// Fields of a closed value: the empty element after the last TAB is dropped.
QStringList SplitClosed(const QString& value);

// "001" for 1: three digits with leading zeros.
QString ConnectionNumberText(int number);
// The highest number of the given connection numbers (each read from its last three characters)
// plus one, as "001".."999"; "001" for none.
QString NextConnectionNumber(const QStringList& numbersInUse);
// "KELBRIN SCROLLSTEP1" for connection 1.
QString ScrollStepKey(int connectionNumber);

// Numbers in tag values (the row of a shape): written with the regional decimal sign, read back
// with either a point or a comma as the decimal sign, so a deck moves between locales intact.
// ReadTagNumber throws vb::VbError 13 when the text is no number.
QString WriteTagNumber(double value);
double ReadTagNumber(const QString& text);
// The value of one to nine plain digits ("001" is 1), nothing for any other text: the fast way
// through connection numbers; other texts go the general conversions' way.
std::optional<std::int32_t> PlainWholeNumber(QStringView text);
// A whole number in a tag value: plain digits directly, any other text as vb::CLng reads it (and
// with its errors).
std::int32_t TagWholeNumber(const QString& text);
// The link kind of a "KELBRIN COLUMN TYPE" value, read as TagWholeNumber reads it (and with its
// errors), and its text as written ("2").
LinkKind ReadLinkKind(const QString& text);
inline QString LinkKindText(LinkKind kind) { return QString::number(static_cast<std::int32_t>(kind)); }

// Boolean words of the scroll-step value.
inline QString BoolWord(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// "KELBRIN DISTRIBUTION COMPUTER": every name followed by a TAB; empty for no names.
QString DistributionComputerValue(const QStringList& names);
QStringList ParseDistributionComputers(const QString& value);

} // namespace grenlow
