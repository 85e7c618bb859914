#pragma once
// The add-in's object for one tracked presentation: binds the host presentation (reads its display
// type and connection tags, reads every connection into memory, shows the opening meter for larger
// decks), fills every linked shape (FillValues), writes the presentation and slide tags, prepares a
// save and opens the property pages. No member raises an error to its caller: failures are reported
// (a message box outside a show, the error log during one) or skipped, as each member says.
#include "services/DisplayType.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace host {
class Presentation;
}

namespace grenlow {

class AddinSession;
class clsConnection;
class clsSlide;
class frmProgressMeterOpenPresentation;

// The pages that open for a presentation.
enum class PageKind { SlideShow, Slide, Clock, TextField, LinkedObject, Graph };

// An ordered collection of connections keyed by their connection number text ("001"). Keys are
// compared exactly, so "1" does not find "001". Positions are 1-based.
class ConnectionCollection {
public:
    using Entry = std::pair<QString, std::shared_ptr<clsConnection>>;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Exists(const QString& key) const;
    // Throws vb::VbError 457 when the key is already in use.
    void Add(const QString& key, std::shared_ptr<clsConnection> connection);
    // Throws vb::VbError 5 when the key is not there.
    std::shared_ptr<clsConnection> Item(const QString& key) const;
    // Throws vb::VbError 9 when the position is outside 1..Count().
    std::shared_ptr<clsConnection> Item(int position) const;
    QString Key(int position) const;
    void Remove(const QString& key);
    void Remove(int position);
    void Clear()
    {
        items_.clear();
        byKey_.clear();
    }
    // The keys in order.
    QStringList Keys() const;

    std::vector<Entry>::const_iterator begin() const { return items_.begin(); }
    std::vector<Entry>::const_iterator end() const { return items_.end(); }

private:
    std::vector<Entry> items_;
    QHash<QString, std::shared_ptr<clsConnection>> byKey_; // the same entries by key: lookups stay constant
};

class clsPresentation : public std::enable_shared_from_this<clsPresentation> {
public:
    // The session of the add-in connection that tracks the presentation: the display type, whether a
    // show runs or an off-line copy is made, and where failures are reported.
    explicit clsPresentation(std::shared_ptr<AddinSession> session);
    ~clsPresentation();
    clsPresentation(const clsPresentation&) = delete;
    clsPresentation& operator=(const clsPresentation&) = delete;

    AddinSession& Session() const { return *session_; }

    // Set true by the host's open event before binding: binding may then show the opening meter.
    bool ShowProgressMeter = false;

    // The connections, one per connection tag, keyed by connection number. Replaced as a whole by
    // SetConnectionTags; pages that receive it only borrow it.
    std::shared_ptr<ConnectionCollection> Connections() const { return connections_; }

    // Binds the host presentation: reads its tags and connections, then fills it. Never raises;
    // failures are reported and binding goes on. While an off-line copy is being made the
    // presentation is only kept.
    void SetActivePresentation(std::shared_ptr<host::Presentation> presentation);
    std::shared_ptr<host::Presentation> ActivePresentation() const { return presentation_; }

    // The stored display type (None until chosen or read from the tag).
    grenlow::DisplayType DisplayType() const { return displayType_; }
    // Stores the display type, makes it the session's current one and fills the presentation.
    void SetDisplayTypeValue(grenlow::DisplayType value);

    // Reads every connection again when requery is set, then fills every linked shape. Never raises.
    void FillValues(bool requery = false);

    // Tag writers.
    void SetVersionTag();
    void SetDisplayType();
    // Rewrites the connection tags from the collection, in its order. A connection whose number is a
    // key of storedValues is written with that value as it stands instead of its TagString (an entry
    // read from the deck and never edited goes back byte for byte). Then the collection becomes the
    // presentation's, each connection is read, and the shapes linked to a number it lacks are unlinked.
    // The three writers below report a failure (a message box outside a show, the error log during
    // one), leave the old tags in place as well as the host allows (and here the connections and the
    // shapes as they were), and return false.
    bool SetConnectionTags(const ConnectionCollection& value, const std::map<QString, QString>& storedValues = {});
    // The shapes linked to a connection by its number (text fields, linked objects and graphs): the
    // ones that lose their link when the connection is gone, and on how many slides they are.
    struct LinkedShapes {
        int shapes = 0;
        int slides = 0;
    };
    LinkedShapes ShapesLinkedTo(const QString& connectionNumber) const;
    bool SetSlideTags(const clsSlide& slideProp, std::int16_t slideIndex);
    bool SetDistributionListTags(const QDateTime& timeStart, const QDateTime& timeStop, const QStringList& value);

    // Blanks linked texts and hides linked pictures, objects and charts before a save.
    void PrepareSave();

    // Opens the page of the kind modally through the Neighbours factory, for the presentation (the
    // slide page for the slide of that index). The linked-object and graph pages open only while
    // shapes are selected; the clock page closed with OK makes the presentation one of ours.
    void ShowPage(PageKind kind, double slideIndex = 0);
    void ShowSlideShowProperties() { ShowPage(PageKind::SlideShow); }
    void ShowSlideProperties(double slideIndex) { ShowPage(PageKind::Slide, slideIndex); }
    void ShowClockProperties() { ShowPage(PageKind::Clock); }
    void ShowDataFieldProperties() { ShowPage(PageKind::TextField); }
    void ShowDataObjectProperties() { ShowPage(PageKind::LinkedObject); }
    void ShowGraphProperties() { ShowPage(PageKind::Graph); }

    // Makes an off-line copy through the off-line progress meter.
    void CreateOfflinePPT();
    void SetDistributionList();
    void SendPresentation();

    // Value of the last version tag; "" when there is none.
    QString GrenlowVersion() const;
    // The highest connection number in use plus one, as "001".."999".
    QString NewConnectionTagNumber() const;
    // Removes every tag of the system from the presentation and its shapes.
    void RemoveGrenlow();
    // Whether a shape of the slide links to a column and row of a connection; false on any failure.
    bool SlideHasConnections(std::int16_t index) const;

private:
    // Marks the presentation as one of ours unless it is already.
    void EnsureVersionTag();
    void DeleteVersionTag();
    void DeleteDisplayTypeTag();
    void DeleteConnectionTags();
    void DeleteSlideTags(std::int16_t slideIndex);
    void DeleteDistributionListTags();
    bool ConnectionExists(const QString& connectionNumber) const;
    void ReadPresentationTags();
    bool SelectionHoldsShapes() const;

    std::shared_ptr<AddinSession> session_;
    std::shared_ptr<host::Presentation> presentation_;
    std::shared_ptr<ConnectionCollection> connections_;
    grenlow::DisplayType displayType_ = grenlow::DisplayType::None;
    std::shared_ptr<frmProgressMeterOpenPresentation> meter_;
    std::int32_t slideCount_ = 0;
    std::int32_t connectionTagCount_ = 0;
};

} // namespace grenlow
