/*
 * Tests how clsPresentation writes and removes its tags on the presentation, on slides and on
 * shapes: connection, scroll-step, distribution list, version and display-type tags, plus
 * PrepareSave and RemoveGrenlow. The success paths bind a saved LinkedShapesDeck. The failure
 * paths bind a fake presentation whose RefusingTags throws VB error 70 for names starting with a
 * chosen prefix. Those tests check that the failure shows up in a message box, or in the error log
 * during a show, that the call returns false, and that the tags written earlier are left as they
 * were.
 */
#include "PresentationTestSupport.h"

#include "support/FakeHost.h"
#include "model/clsSlide.h"

using namespace grenlow;
using namespace prestest;

namespace {
class TagWriters : public PresentationTest {};

// Builds a connection the way SetConnectionTags receives it: bound to the presentation by its full
// name, with a three-digit tag number and the tag string the connection is stored as.
std::shared_ptr<clsConnection> Connection(const QString& number, const QString& tag, const QString& presentation)
{
    auto c = std::make_shared<clsConnection>();
    c->SetActivePresentationName(presentation);
    c->SetConnectionTagNumber(number);
    c->SetTagString(tag);
    return c;
}

// Keeps collection order, so a test can check both which connection tags remain and the order they
// were written in.
QStringList ConnectionTagNames(host::Tags& tags)
{
    QStringList names;
    for (const auto& [name, value] : AllTags(tags))
        if (name.startsWith("KELBRIN CONNECTION"))
            names << name;
    return names;
}

// A tag collection that refuses to add tags whose name begins with a text.
class RefusingTags : public fake::Tags {
public:
    // Throws before delegating, so a refused name never reaches the collection. An empty prefix
    // refuses nothing.
    void Add(const QString& name, const QString& value) override
    {
        if (!refused.isEmpty() && name.startsWith(refused))
            throw vb::VbError(70, "fake host", "Permission denied");
        fake::Tags::Add(name, value);
    }
    QString refused;
};

// True for any tag name starting with KELBRIN. Used to prove that a shape was unlinked completely
// rather than partly.
bool HasKelbrinTag(host::Tags& tags)
{
    for (const auto& [name, value] : AllTags(tags))
        if (name.startsWith("KELBRIN"))
            return true;
    return false;
}
} // namespace

// Connection 002 is dropped here. Shapes linked to it lose every tag and their text. The clock
// keeps its stray COLUMN TAG 002 and its time text, because it is a clock and not a data-linked
// shape.
TEST_F(TagWriters, ConnectionTagsAreRewrittenAndShapesOfRemovedConnectionsUnlinked)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag());
    auto kept = deck.AddText(1, "", TextField("001", "Price", "1"));
    auto text = deck.AddText(1, "", TextField("002", "Price", "1"));
    auto chart = deck.AddChart(1, Graph("002"));
    Tags leftover = Clock("Long Time");
    leftover.push_back({"KELBRIN COLUMN TAG", "002"});
    auto clock = deck.AddText(1, "", leftover);
    auto p = deck.Bind();
    const QString clockText = TextOf(clock);

    // The list holds 003 before 001, and the tags and keys are expected back in that same order,
    // replacing the old 001 and 002.
    ConnectionCollection list;
    list.Add("003", Connection("003", PricesConnectionTag(), deck.pres->FullName()));
    list.Add("001", Connection("001", PricesConnectionTag(), deck.pres->FullName()));
    EXPECT_TRUE(p->SetConnectionTags(list));

    EXPECT_EQ(ConnectionTagNames(*deck.pres->Tags()), QStringList({"KELBRIN CONNECTION003", "KELBRIN CONNECTION001"}));
    EXPECT_EQ(TagMap(*deck.pres->Tags())["KELBRIN VERSION"], "1"); // added first
    EXPECT_EQ(p->Connections()->Keys(), QStringList({"003", "001"}));
    // Two records, one for each data row of prices.txt. The second row has no price but still
    // counts.
    EXPECT_EQ(p->Connections()->Item("001")->RecordCount(), 2.0); // read into memory
    EXPECT_FALSE(HasKelbrinTag(*text->Tags()));
    EXPECT_EQ(TextOf(text), "");
    EXPECT_FALSE(HasKelbrinTag(*chart->Tags()));
    EXPECT_EQ(TagMap(*kept->Tags())["KELBRIN COLUMN TAG"], "001");
    // Row 1 of Price, with the decimal comma exactly as the file has it.
    EXPECT_EQ(TextOf(kept), "1,50");
    EXPECT_EQ(TagMap(*clock->Tags())["KELBRIN COLUMN TAG"], "002");
    EXPECT_EQ(TextOf(clock), clockText);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TagWriters, HandingBackTheOwnConnectionsKeepsThem)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    auto shape = deck.AddText(1, "", TextField("001", "Price", "1"));
    auto p = deck.Bind();
    // Handing the presentation its own collection must not drop or unlink anything.
    p->SetConnectionTags(*p->Connections());
    EXPECT_EQ(p->Connections()->Keys(), QStringList({"001"}));
    EXPECT_EQ(ConnectionTagNames(*deck.pres->Tags()), QStringList({"KELBRIN CONNECTION001"}));
    EXPECT_EQ(TagMap(*shape->Tags())["KELBRIN COLUMN TAG"], "001");
}

TEST_F(TagWriters, AConnectionTagThatCannotBeWrittenIsReportedAndTheOldOnesStay)
{
    auto pres = std::make_shared<fake::Presentation>();
    auto tags = std::make_shared<RefusingTags>();
    pres->tags = tags;
    auto p = std::make_shared<clsPresentation>(std::make_shared<AddinSession>());
    p->SetActivePresentation(pres);
    tags->Add("KELBRIN CONNECTION001", "0\tOld\told.txt\t-1\t");
    // The refusal is set only after the old tag is in, so the old tag exists and only the new 002
    // write fails.
    tags->refused = "KELBRIN CONNECTION002";
    const auto connections = p->Connections();

    ConnectionCollection list;
    for (const QString number : {"001", "002"})
        list.Add(number, Connection(number, PricesConnectionTag(), pres->FullName()));
    // 001 alone could be written, yet the old 001 value survives: a failure on any connection
    // leaves every connection tag as it was.
    EXPECT_FALSE(p->SetConnectionTags(list));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error while saving connection tags. \r\nPermission denied");
    EXPECT_EQ(boxes.Boxes()[0].style, 48);
    EXPECT_EQ(ConnectionTagNames(*tags), QStringList({"KELBRIN CONNECTION001"}));
    EXPECT_EQ(TagMap(*tags)["KELBRIN CONNECTION001"], "0\tOld\told.txt\t-1\t");
    EXPECT_EQ(p->Connections(), connections); // the presentation keeps its own
}

// Only scroll steps that have a time get a tag. The tag is named after the connection number
// without leading zeros, with the value enabled, step and time separated by tabs. The old
// SCROLLSTEP5 tag is removed.
TEST_F(TagWriters, SlideTagsHoldTheSettingsAndScrollStepsWithATime)
{
    LinkedShapesDeck deck;
    deck.Slide(1)->Tags()->Add("KELBRIN SCROLLSTEP5", "True\t1\t500");
    auto p = deck.Bind();
    clsSlide settings;
    settings.SetScrollEnabled("001", true);
    settings.SetScrollStep("001", 2);
    settings.SetScrollTime("001", 3000);
    settings.SetScrollEnabled("003", true); // no time: no tag
    settings.SetScrollStep("003", 1);
    settings.SetScrollStep("004", 1);       // switched off but timed: tagged
    settings.SetScrollTime("004", 100);
    // Traced: 001 becomes SCROLLSTEP1 = True, 2, 3000. 003 has no time and gets no tag. 004 is not
    // enabled but has time 100, so it becomes SCROLLSTEP4 = False, 1, 100.
    p->SetSlideTags(settings, 1);

    const auto tags = TagMap(*deck.Slide(1)->Tags());
    EXPECT_EQ(tags, (std::map<QString, QString>{{"KELBRIN SLIDE PROPERTIES", "0\t0\t"},
                                                {"KELBRIN SCROLLSTEP1", "True\t2\t3000"},
                                                {"KELBRIN SCROLLSTEP4", "False\t1\t100"}}));
    // Writing slide tags also adds the presentation's version tag.
    EXPECT_EQ(TagMap(*deck.pres->Tags())["KELBRIN VERSION"], "1");
}

TEST_F(TagWriters, AFailedSlideWriteIsReportedAndKeepsTheOldSettings)
{
    // Outside a show the author sees the failure; during one it goes to the error log.
    for (const bool inShow : {false, true}) {
        // Each pass starts from an empty log, so the log checks below only see that pass's entry.
        ResetLogFiles();
        const int boxesBefore = static_cast<int>(boxes.Boxes().size());
        auto pres = std::make_shared<fake::Presentation>();
        auto slide = pres->AddSlide();
        auto tags = std::make_shared<RefusingTags>();
        tags->Add("KELBRIN SLIDE PROPERTIES", "1\t1\t");
        tags->Add("KELBRIN SCROLLSTEP2", "True\t1\t500");
        tags->refused = "KELBRIN SCROLLSTEP1";
        slide->tags = tags;
        auto p = std::make_shared<clsPresentation>(std::make_shared<AddinSession>());
        // InSlideShow decides where the failure goes: into the error log during a show, into a
        // message box otherwise.
        p->Session().InSlideShow = inShow;
        p->SetActivePresentation(pres);

        clsSlide settings;
        settings.SetScrollTime("001", 1000);
        EXPECT_FALSE(p->SetSlideTags(settings, 1));

        EXPECT_EQ(tags->Map(), (std::map<QString, QString>{{"KELBRIN SLIDE PROPERTIES", "1\t1\t"},
                                                            {"KELBRIN SCROLLSTEP2", "True\t1\t500"}}));
        const QString text = "Error while saving scroll step information. \r\nPermission denied";
        if (inShow) {
            EXPECT_EQ(static_cast<int>(boxes.Boxes().size()), boxesBefore);
            // One entry, over two lines of the log.
            const QString log = ErrorLogLines().join("\r\n");
            // The log entry ends with the message, then the add-in's own error number 21 and the
            // source the fake threw with.
            EXPECT_TRUE(log.endsWith(QStringLiteral("%1 (%2-fake host)").arg(text).arg(vb::OwnError(21))))
                << log.toStdString();
            EXPECT_EQ(log.count("Error while saving"), 1);
        } else {
            ASSERT_EQ(static_cast<int>(boxes.Boxes().size()), boxesBefore + 1);
            EXPECT_EQ(boxes.Boxes().back().text, text);
            EXPECT_EQ(boxes.Boxes().back().style, 48);
            EXPECT_TRUE(ErrorLogLines().isEmpty());
        }

        // A slide that is not there fails too, touching nothing.
        EXPECT_FALSE(p->SetSlideTags(settings, 7));
        // An empty clsSlide has no scroll step to write, so only the slide properties tag is
        // written, and the refusal does not cover that tag.
        EXPECT_TRUE(p->SetSlideTags(clsSlide(), 1));
    }
}

TEST_F(TagWriters, AFailedDistributionWriteIsReportedAndKeepsTheOldList)
{
    auto pres = std::make_shared<fake::Presentation>();
    auto tags = std::make_shared<RefusingTags>();
    tags->Add("KELBRIN VERSION", "1");
    tags->Add("KELBRIN DISTRIBUTION START", "01.05.2024 08:00:00");
    tags->Add("KELBRIN DISTRIBUTION COMPUTER", "hall\t");
    // Only the STOP tag is refused, yet START and COMPUTER must also keep their old values: the
    // three are written as one unit.
    tags->refused = "KELBRIN DISTRIBUTION STOP";
    pres->tags = tags;
    auto p = std::make_shared<clsPresentation>(std::make_shared<AddinSession>());
    p->SetActivePresentation(pres);
    const auto before = tags->Map();

    const QDateTime start(QDate(2024, 6, 1), QTime(9, 0));
    EXPECT_FALSE(p->SetDistributionListTags(start, start.addDays(1), {"stage"}));
    EXPECT_EQ(tags->Map(), before);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error while saving distribution list tags. \r\nPermission denied");

    tags->refused.clear();
    EXPECT_TRUE(p->SetDistributionListTags(start, start.addDays(1), {"stage"}));
    // Each computer name is followed by a tab, so a single name still ends in one.
    EXPECT_EQ(tags->Map().at("KELBRIN DISTRIBUTION COMPUTER"), "stage\t");
}

TEST_F(TagWriters, ConnectionsWithAStoredValueAreWrittenWithItAsItStands)
{
    LinkedShapesDeck deck;
    auto p = deck.Bind();
    ConnectionCollection list;
    list.Add("001", Connection("001", PricesConnectionTag(), deck.pres->FullName()));
    auto odd = std::make_shared<clsConnection>();
    odd->SetConnectionTagNumber("002");
    list.Add("002", odd);
    // The second argument maps a connection number to a stored tag string. That string is written
    // verbatim, even for a connection that has no presentation or tag of its own.
    p->SetConnectionTags(list, {{"002", "x\tNo type\tfile.txt\t-1\t"}});
    const auto tags = TagMap(*deck.pres->Tags());
    EXPECT_EQ(tags.at("KELBRIN CONNECTION001"), PricesConnectionTag());
    EXPECT_EQ(tags.at("KELBRIN CONNECTION002"), "x\tNo type\tfile.txt\t-1\t");
    EXPECT_EQ(p->Connections()->Keys(), QStringList({"001", "002"}));
}

// The display type is written only when a VERSION tag already exists; without one the call is
// silent and logs nothing.
TEST_F(TagWriters, DisplayTypeTagOnlyOnDecksThatUseTheAddin)
{
    LinkedShapesDeck deck;
    auto p = deck.Bind();
    p->SetDisplayType();
    EXPECT_EQ(AllTags(*deck.pres->Tags()), Tags{});
    EXPECT_TRUE(ErrorLogLines().isEmpty());
    deck.Tag("KELBRIN VERSION", "1");
    p->SetDisplayType();
    EXPECT_EQ(TagMap(*deck.pres->Tags())["KELBRIN DISPLAYTYPE"], "0");
}

TEST_F(TagWriters, VersionAndDisplayTypeTagsThatCannotBeWrittenAreReported)
{
    auto pres = std::make_shared<fake::Presentation>();
    auto tags = std::make_shared<RefusingTags>();
    tags->refused = "KELBRIN VERSION";
    pres->tags = tags;
    auto p = std::make_shared<clsPresentation>(std::make_shared<AddinSession>());
    p->SetActivePresentation(pres);
    p->SetVersionTag();
    tags->refused = "KELBRIN DISPLAYTYPE";
    p->SetDisplayType(); // no version tag: not written, nothing to report
    // Calls the base Add directly to get past the refusal and plant the version tag.
    tags->fake::Tags::Add("KELBRIN VERSION", "1");
    p->SetDisplayType();

    // Exactly two boxes: the display-type call without a version tag writes nothing, so it has
    // nothing to report.
    EXPECT_EQ(BoxTexts(), QStringList({"Error while saving the version tag. \r\nPermission denied",
                                       "Error while saving the display type tag. \r\nPermission denied"}));
}

// An empty computer list removes the COMPUTER tag instead of writing an empty value.
TEST_F(TagWriters, DistributionTagsAreRewrittenTogether)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN DISTRIBUTION COMPUTER", "old\t");
    auto p = deck.Bind();
    const QDateTime start(QDate(2024, 5, 1), QTime(8, 0));
    p->SetDistributionListTags(start, start.addDays(1), {});
    auto tags = TagMap(*deck.pres->Tags());
    EXPECT_EQ(tags.count("KELBRIN DISTRIBUTION START"), 1u);
    EXPECT_EQ(tags.count("KELBRIN DISTRIBUTION STOP"), 1u);
    EXPECT_EQ(tags.count("KELBRIN DISTRIBUTION COMPUTER"), 0u);
    p->SetDistributionListTags(start, start.addDays(1), {"hall", "foyer"});
    EXPECT_EQ(TagMap(*deck.pres->Tags())["KELBRIN DISTRIBUTION COMPUTER"], "hall\tfoyer\t");
}

TEST_F(TagWriters, PrepareSaveBlanksTextsAndHidesLinkedObjectsAndCharts)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    auto text = deck.AddText(1, "", TextField("001", "Price", "1"));
    auto clock = deck.AddText(1, "", Clock("Long Time"));
    // Column type 0 marks a cleared link, and PrepareSave leaves such shapes untouched and
    // visible.
    auto cleared = deck.AddText(1, "keep", {{"KELBRIN COLUMN TYPE", "0"}});
    auto plain = deck.AddText(1, "plain");
    auto picture = deck.AddLinkedPicture(1, "a.png", DataObject("002", "pic", "1"));
    auto chart = deck.AddChart(1, Graph("002"));
    auto p = deck.Bind();

    // Not one of ours yet: nothing changes.
    p->PrepareSave();
    EXPECT_EQ(TextOf(text), "1,50");
    EXPECT_TRUE(picture->Visible());

    deck.Tag("KELBRIN VERSION", "1");
    p->PrepareSave();
    // Linked texts and clocks are blanked to a single space rather than emptied.
    EXPECT_EQ(TextOf(text), " ");
    EXPECT_EQ(TextOf(clock), " ");
    EXPECT_EQ(TextOf(cleared), "keep");
    EXPECT_TRUE(cleared->Visible());
    EXPECT_EQ(TextOf(plain), "plain");
    EXPECT_FALSE(picture->Visible());
    EXPECT_FALSE(chart->Visible());

    // Filling brings the values back.
    p->FillValues();
    EXPECT_EQ(TextOf(text), "1,50");
    EXPECT_FALSE(chart->Visible()); // its connection "002" is not there: left alone
}

TEST_F(TagWriters, ALinkedPictureWithoutSourceStaysVisible)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN VERSION", "1");
    auto picture = deck.AddLinkedPicture(1, "a.png", DataObject("001", "pic", "1"));
    picture->LinkFormat()->SetSourceFullName(QString());
    if (!picture->LinkFormat()->SourceFullName().isEmpty())
        GTEST_SKIP() << "the host keeps no empty link";
    auto p = deck.Bind();
    p->PrepareSave();
    EXPECT_TRUE(picture->Visible());
}

TEST_F(TagWriters, VersionNumbersAndRemoval)
{
    LinkedShapesDeck deck(2);
    deck.Tag("KELBRIN VERSION", "1");
    deck.Tag("KELBRIN VERSION2", "2");
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    deck.Tag("KELBRIN CONNECTION007", PricesConnectionTag());
    deck.Tag("KELBRIN DISPLAYTYPE", "1");
    deck.Tag("KELBRIN DISTRIBUTION START", "x");
    deck.Tag("OTHER", "stays");
    auto linked = deck.AddText(1, "", TextField("001", "Price", "1"));
    auto clock = deck.AddText(2, "", Clock("Long Time"));
    auto p = deck.Bind();

    // The version reported comes from VERSION2, the higher of the two version tags.
    EXPECT_EQ(p->GrenlowVersion(), "2");
    // One past the highest connection number present (007), padded to three digits.
    EXPECT_EQ(p->NewConnectionTagNumber(), "008");
    EXPECT_TRUE(p->SlideHasConnections(1));
    EXPECT_FALSE(p->SlideHasConnections(2));
    EXPECT_FALSE(p->SlideHasConnections(9));

    // SetVersionTag leaves a single VERSION tag with value 1 and removes VERSION2.
    p->SetVersionTag();
    EXPECT_EQ(TagMap(*deck.pres->Tags()).count("KELBRIN VERSION2"), 0u);
    EXPECT_EQ(TagMap(*deck.pres->Tags())["KELBRIN VERSION"], "1");

    p->RemoveGrenlow();
    EXPECT_EQ(AllTags(*deck.pres->Tags()), (Tags{{"OTHER", "stays"}}));
    EXPECT_EQ(p->Connections()->Count(), 0);
    // With no connections left, numbering starts again at 001.
    EXPECT_EQ(p->NewConnectionTagNumber(), "001");
    EXPECT_EQ(p->GrenlowVersion(), "");
    EXPECT_FALSE(HasKelbrinTag(*linked->Tags()));
    EXPECT_FALSE(HasKelbrinTag(*clock->Tags()));
}
