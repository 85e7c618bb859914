/*
 * Tests SetLinkedObjectSource, which points the shape at a given slide and z-order position to a
 * file path and sets its visibility. Each test builds a FakeLinkedShapeDeck, calls the function,
 * then checks the return value together with the fake shape's visibility, link source and update
 * count. The cases cover empty and missing values, deferred and immediate updates, relative values
 * resolved against a base presentation name, failing updates, media shapes, and shapes or indexes
 * that hold no link. The tests expect true only where a link was set with its update deferred.
 */
#include "model/modShapeFunctions.h"

#include "support/FakeHost.h"
#include "support/TestSupport.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace grenlow;

namespace {
// A fake presentation whose one slide holds a text box and, at z-order position 2, the shape to relink.
struct FakeLinkedShapeDeck {
    // Holds the deck file and the test pictures, so a relative value passed through Set resolves
    // inside this folder.
    testsupport::TempDir dir;
    std::shared_ptr<fake::Presentation> pres = std::make_shared<fake::Presentation>();
    // Kept so a test can read visibility, link source and update count after the call.
    std::shared_ptr<fake::Shape> shape;

    // Defaults to a linked picture whose source starts as /old/pic.png, the value the missing-file
    // test expects to survive; msoTextBox gives a plain text box with no link instead.
    explicit FakeLinkedShapeDeck(int type = host::msoLinkedPicture)
    {
        pres->fullName = dir.file("deck.pptx");
        auto slide = pres->AddSlide();
        slide->Add(fake::TextBox());
        shape = type == host::msoTextBox ? fake::TextBox() : fake::Linked(type, "/old/pic.png");
        slide->Add(shape);  // z-order position 2
    }
    bool Set(const QString& value, bool hide, bool defer)
    {
        // Passes the deck's own fullName as the base, so slide 1, shape 2 is the shape added above
        // and relative values resolve against dir.
        return SetLinkedObjectSource(pres, pres->fullName, 1, 2, value, hide, defer);
    }
};
} // namespace

TEST(SetLinkedObjectSource, MissingValuesAndFilesHideTheShape)
{
    struct Case { const char* what; QString value; };
    // probe only supplies a path for the table; each pass uses a fresh deck with its own temporary
    // folder.
    FakeLinkedShapeDeck probe;
    const Case cases[] = {
        {"empty value", ""},
        {"missing absolute file", probe.dir.file("nope.png")},
    };
    for (const Case& c : cases) {
        // Both defer settings are tried because a missing value hides the shape whether or not the
        // update is deferred.
        for (bool defer : {false, true}) {
            FakeLinkedShapeDeck deck;
            // Rebuilds the missing path inside this deck's own folder, since probe's folder is a
            // different temporary directory.
            const QString value = c.value.isEmpty() ? QString() : deck.dir.file("nope.png");
            EXPECT_FALSE(deck.Set(value, true, defer)) << c.what;
            EXPECT_FALSE(deck.shape->visible) << c.what;
            // A refused value leaves the old source in place and no update is run.
            EXPECT_EQ(deck.shape->link->source, "/old/pic.png") << c.what;
            EXPECT_EQ(deck.shape->link->updates, 0) << c.what;
        }
    }
}

TEST(SetLinkedObjectSource, ExistingFileIsLinkedDeferredOrUpdatedNow)
{
    FakeLinkedShapeDeck deck;
    const QString file = deck.dir.file("empty.png");
    testsupport::WriteFile(file, QByteArray());  // a zero-length file still counts as present

    // Deferred: the source is replaced, no update runs yet, and the call returns true.
    EXPECT_TRUE(deck.Set(file, true, true));
    EXPECT_EQ(deck.shape->link->source, file);
    EXPECT_EQ(deck.shape->link->updates, 0);
    EXPECT_TRUE(deck.shape->visible);

    // The same file with defer off runs the update once and returns false even though the update
    // succeeded.
    EXPECT_FALSE(deck.Set(file, true, false));
    EXPECT_EQ(deck.shape->link->updates, 1);
    EXPECT_TRUE(deck.shape->visible);
}

TEST(SetLinkedObjectSource, RelativeValueResolvesAgainstTheBasePresentation)
{
    FakeLinkedShapeDeck deck;
    // The copy lives elsewhere; relative values resolve against the presentation it was made from.
    testsupport::TempDir source;
    testsupport::WriteFile(source.file("pics/a.png"), "png");
    // The copy's own folder is dir, while the base passed below is a file in the other folder
    // where pics/a.png exists.
    deck.pres->fullName = deck.dir.file("copy.pptx");
    EXPECT_TRUE(SetLinkedObjectSource(deck.pres, source.file("talk.pptx"), 1, 2, "pics/a.png", true, true));
    // Both sides are normalized so the check does not depend on how the folder and the relative
    // value are joined.
    EXPECT_EQ(QDir::cleanPath(deck.shape->link->source), QDir::cleanPath(source.file("pics/a.png")));
    EXPECT_TRUE(deck.shape->visible);

    // The same value against the copy's own folder names a missing file.
    EXPECT_FALSE(SetLinkedObjectSource(deck.pres, deck.pres->fullName, 1, 2, "pics/a.png", true, true));
    EXPECT_FALSE(deck.shape->visible);
}

TEST(SetLinkedObjectSource, PathThatStaysRelativeIsLinkedWithoutTheFileTest)
{
    // A presentation never saved has no folder, so the value stays relative.
    FakeLinkedShapeDeck deck;
    EXPECT_TRUE(SetLinkedObjectSource(deck.pres, "Presentation1", 1, 2, "pics/a.png", true, true));
    // The relative value is stored as given, with no existence check, and the shape stays visible.
    EXPECT_EQ(deck.shape->link->source, "pics/a.png");
    EXPECT_TRUE(deck.shape->visible);
}

TEST(SetLinkedObjectSource, FailedUpdateHidesOnlyWhenAskedAndNotDeferred)
{
    struct Case { bool hide; bool defer; bool visibleAfter; };
    // Each row is hide, defer and the visibility expected after a failing update; with defer on
    // the update never runs, so the shape stays visible.
    const Case cases[] = {{true, false, false}, {false, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        FakeLinkedShapeDeck deck;
        deck.shape->link->failUpdate = true;
        testsupport::WriteFile(deck.dir.file("a.png"), "png");
        // The return value follows defer: a failed immediate update returns false.
        EXPECT_EQ(deck.Set("a.png", c.hide, c.defer), c.defer);
        EXPECT_EQ(deck.shape->visible, c.visibleAfter) << c.hide << c.defer;
    }
    // A file the host does not take as a picture counts as a missing one: hidden, whatever the flags.
    FakeLinkedShapeDeck deck;
    deck.shape->link->failUpdate = true;
    // Only the failure number differs from the hide=false row above, where the shape stayed
    // visible.
    deck.shape->link->failNumber = 53;
    testsupport::WriteFile(deck.dir.file("key.png"), "not a picture");
    EXPECT_FALSE(deck.Set("key.png", false, false));
    EXPECT_FALSE(deck.shape->visible);
}

TEST(SetLinkedObjectSource, MediaIsNotUpdatedAndOtherShapesAreLeftAlone)
{
    FakeLinkedShapeDeck media(host::msoMedia);
    testsupport::WriteFile(media.dir.file("clip.mp4"), "mp4");
    // A media shape takes the new source but runs no update, even with defer off.
    EXPECT_FALSE(media.Set("clip.mp4", true, false));
    EXPECT_EQ(media.shape->link->updates, 0);
    EXPECT_TRUE(media.shape->link->source.endsWith("clip.mp4"));

    FakeLinkedShapeDeck text(host::msoTextBox);
    // A text box has no link: the call returns false and leaves the box visible despite an empty
    // value and hide on.
    EXPECT_FALSE(text.Set("", true, false));
    EXPECT_TRUE(text.shape->visible);

    FakeLinkedShapeDeck deck;
    // The deck has one slide, so slide 3 is out of range; the call returns false without touching
    // the shape.
    EXPECT_FALSE(SetLinkedObjectSource(deck.pres, deck.pres->fullName, 3, 1, "a.png", true, false));
    EXPECT_FALSE(SetLinkedObjectSource(nullptr, "", 1, 2, "a.png", true, false));
    // Confirms neither refused call above hid the deck's shape.
    EXPECT_TRUE(deck.shape->visible);
}
