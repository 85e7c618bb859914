#pragma once
// The runtime model of a slide show: one record per slide, per data shape and per clock shape, and
// the per-connection and per-slide containers built from the presentation's tags when a show begins
// (and when an off-line copy is prepared). Records are plain data shared by reference: the runtime,
// its timer form and the off-line conversion see the same instances.
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace grenlow {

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

// One per data shape (text field 2, linked data object 3, graph 4).
struct clsRTShapeInfo {
    double ShapeNumber = 0;       // z-order position on its slide when the model was built
    int SourceType = 0;
    QString ConnectionTagNumber;  // as stored in the shape's tag ("001")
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
    int SourceType = 1;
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

// The numeric value of a stored connection number ("001" and "1" give 1). Throws vb::VbError 13
// for text that is no number and 9 for a number outside 0..999.
int ConnectionIndex(const QString& connectionTagNumber);
// The key of a connection in a connection collection: three digits ("1" gives "001").
QString ConnectionKey(const QString& connectionTagNumber);
// The line that names a record that failed: "Connection 009, slide 2, shape 1: <description>".
QString RecordFailureText(const clsRTShapeInfo& record, int slideIndex, const QString& description);

} // namespace grenlow
