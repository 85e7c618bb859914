#pragma once
// The runtime model of a slide show: one record per slide, per data shape and per clock shape, and
// the per-connection and per-slide containers built from the presentation's tags when a show begins
// (and when an off-line copy is prepared). Records are plain data shared by reference: the runtime,
// its timer form and the off-line conversion see the same instances. The tags are read once, into
// typed fields (link kinds, connection numbers); numbers become text again only where text is
// written (a message naming a record).
#include "model/TagLayout.h"

#include <QString>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace grenlow {

class clsConnection;

// One per slide.
struct clsRTSlideInfo {
    double SlideNumber = 0;       // the slide's index when the model was built
    bool IsScrolling = false;     // declared; nothing sets or reads it
    bool HasClocks = false;
    bool HideWhenNoData = false;
    bool RefreshLinkedObjects = false;
    bool AllDataEOF = false;      // at the last refresh no data shape of the slide found data
    bool HasDataDefinitions = false;
    bool HiddenByAuthor = false;  // hidden when the show began: the show leaves it hidden
};

// One per data shape (text field, linked data object, graph).
struct clsRTShapeInfo {
    double ShapeNumber = 0;       // z-order position on its slide when the model was built
    LinkKind SourceType = LinkKind::None;
    int Connection = 0;           // the connection number of the shape's tag, 0..999 ("001" and "1": 1)
    QString Column;
    double Row = 0;
    bool HasTextFrame = false;
    QString DateFormat;           // declared; nothing sets or reads it
    QString Folder;
    QString Extension;
    bool IsScrolling = false;
    double ScrollStep = 0;
    double ScrollTime = 0;
    double ScrollTotalWaited = 0;
    double ScrollRow = 0;         // the record shown now; -1: the next step starts again at Row
    QString CurrentValue;         // upper-cased file name last applied to a linked data object
    bool ValidLinkedObject = false;
};

// One per clock shape.
struct clsRTClockInfo {
    double ShapeNumber = 0;
    LinkKind SourceType = LinkKind::Clock;
    QString DateFormat;
};

constexpr int ConnectionSlots = 1000; // connection numbers 0..999

using SlideInfoList = std::vector<std::shared_ptr<clsRTSlideInfo>>;              // index 0 empty
using ShapeInfoCollection = std::vector<std::shared_ptr<clsRTShapeInfo>>;
using ShapeInfoList = std::vector<std::shared_ptr<ShapeInfoCollection>>;         // index 0 empty
using ClockInfoCollection = std::vector<std::shared_ptr<clsRTClockInfo>>;
using ClockInfoList = std::vector<std::shared_ptr<ClockInfoCollection>>;         // index 0 empty
using ConnectionFlags = std::array<bool, ConnectionSlots>;
using SlideConnectionMatrix = std::vector<ConnectionFlags>;                      // slide 0..N
using ConnectionNumbers = std::array<std::int32_t, ConnectionSlots>;

// The runtime's own connections, kept by connection number: one per number in use that has a
// connection tag, in the order of the tags.
class ConnectionsByNumber {
public:
    using Entry = std::pair<int, std::shared_ptr<clsConnection>>;

    int Count() const { return static_cast<int>(order_.size()); }
    bool Exists(int number) const;
    // Throws vb::VbError 457 when the number is taken, 9 when it is outside 0..999.
    void Add(int number, std::shared_ptr<clsConnection> connection);
    // Throws vb::VbError 5 when no connection has the number (a record whose connection has no tag).
    const std::shared_ptr<clsConnection>& Item(int number) const;
    // The numbers in order.
    std::vector<int> Numbers() const;

    std::vector<Entry>::const_iterator begin() const { return order_.begin(); }
    std::vector<Entry>::const_iterator end() const { return order_.end(); }

private:
    std::vector<Entry> order_;
    std::array<std::shared_ptr<clsConnection>, ConnectionSlots> byNumber_{};
};

// The line that names a record that failed: "Connection 009, slide 2, shape 1: <description>".
QString RecordFailureText(const clsRTShapeInfo& record, int slideIndex, const QString& description);

} // namespace grenlow
