/*
 * Tests the linked object property page, which links pictures to a file named by a data value,
 * optionally prefixed by a folder and followed by an extension. Each test adds linked pictures,
 * bare or pre-tagged through DataObject, and opens the page with the fixture's Open. It then sets
 * the option buttons and text boxes, mostly through Type. The checks cover the stored tags, the
 * picture's link source and update mode, and the preview label and picture. The folder dialog is
 * replaced through SetFolderChooser so browsing runs without user input.
 */
#include "PagesTestSupport.h"

#include "pages/frmObjectFieldPropertyPageWindow.h"

using namespace grenlow;
using namespace pagetest;

namespace {

Tags DataObject(const QString& column, const QString& row, const QString& folder, const QString& extension)
{
    // The tags of a picture already linked to connection "001", with the given column, row, folder
    // and extension.
    return {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", "001"}, {"KELBRIN COLUMN COLUMNNAME", column},
            {"KELBRIN COLUMN ROW", row}, {"KELBRIN COLUMN OBJECT FOLDER", folder},
            {"KELBRIN COLUMN OBJECT EXTESION", extension}};
}

QString Slashed(QString path)
{
    // Turns backslashes into slashes and normalises the path, so page output and deck.dir paths
    // compare equal whatever separators they use; "a\\b\\..\\c" becomes "a/c".
    return QDir::cleanPath(path.replace('\\', '/'));
}

class ObjectPage : public PageTest {
protected:
    QWidget& Open(PricesAndStockDeck& deck)
    {
        presentation = deck.Bind();
        page = Neighbours::NewObjectFieldPropertyPage();
        page->SetActivePresentation(presentation);
        QWidget& w = Window(page);
        ok = Control<QPushButton>(w, "cmdClose");
        folder = Control<QLineEdit>(w, "txtFolder");
        extension = Control<QLineEdit>(w, "txtExtension");
        label = Control<QLabel>(w, "lblPreview");
        ole = Control<QLabel>(w, "olePreview");
        return w;
    }
    // Looks the radio button up in the current page's window on each call, so it follows the page
    // of the latest Open.
    QRadioButton* Option(const char* name) { return Control<QRadioButton>(Window(page), name); }
    // Sets the text and then moves focus away, so the page handles the box as it would after a
    // user leaves it; previews and OK state are checked after this.
    void Type(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        LeaveFocus(box);
    }

    std::shared_ptr<clsPresentation> presentation;
    std::shared_ptr<frmObjectFieldPropertyPage> page;
    QPushButton* ok = nullptr;
    QLineEdit* folder = nullptr;
    QLineEdit* extension = nullptr;
    QLabel* label = nullptr;
    QLabel* ole = nullptr;
};

} // namespace

TEST_F(ObjectPage, OnePictureIsLinkedToTheFileItsValueNames)
{
    PricesAndStockDeck deck;
    deck.MakePicture("pics/A17.png");
    auto picture = deck.AddLinkedPicture("old.png");
    deck.Select({picture});
    QWidget& w = Open(deck);

    EXPECT_EQ(w.windowTitle(), "Linked object property page");
    EXPECT_EQ(Control<QComboBox>(w, "cmbActiveConnection")->currentText(), "Prices");
    EXPECT_EQ(Control<QComboBox>(w, "cmbColumns")->currentText(), "Item");
    EXPECT_EQ(Control<QLineEdit>(w, "txtRowIndex")->text(), "1");
    EXPECT_TRUE(Option("optFolderFilenameExtension")->isChecked());
    EXPECT_TRUE(ok->isEnabled());
    // No such file: the preview says so.
    EXPECT_EQ(Slashed(label->text()), Slashed(deck.dir.file("A17")) + " (not found)");
    EXPECT_TRUE(ole->pixmap().isNull());
    EXPECT_EQ(ole->text(), "File not found:\nA17");

    // With optFilename both boxes are open; folder "pics" and extension "png" lead to the file
    // made above, and a picture appears.
    Option("optFilename")->setChecked(true);
    Type(folder, "pics");
    Type(extension, "png");
    EXPECT_EQ(Slashed(label->text()), Slashed(deck.dir.file("pics/A17.png")));
    EXPECT_FALSE(ole->pixmap().isNull());
    EXPECT_FALSE(ole->isHidden());

    ok->click();
    const auto tags = TagMap(*picture);
    EXPECT_EQ(tags.at("KELBRIN COLUMN TYPE"), "3");
    EXPECT_EQ(tags.at("KELBRIN COLUMN OBJECT FOLDER"), "pics");
    EXPECT_EQ(tags.at("KELBRIN COLUMN OBJECT EXTESION"), "png");
    // OK relinks the picture to the found file and sets updating to manual.
    EXPECT_EQ(Slashed(picture->LinkFormat()->SourceFullName()), Slashed(deck.dir.file("pics/A17.png")));
    EXPECT_EQ(picture->LinkFormat()->AutoUpdate(), host::ppUpdateOptionManual);
}

TEST_F(ObjectPage, OptionsOpenTheBoxesAndDecideWhatIsStored)
{
    struct Case { const char* option; bool folderOpen; bool extensionOpen; const char* folder; const char* extension; };
    const Case cases[] = {
        {"optFolderFilenameExtension", false, false, "", ""},
        {"optFolderFilename", false, true, "", "png"},
        {"optFilenameExtension", true, false, "pics", ""},
        {"optFilename", true, true, "pics", "png"},
    };
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto picture = deck.AddLinkedPicture("old.png");
        deck.Select({picture});
        QWidget& w = Open(deck);
        // Both boxes are filled under optFilename before the case's option is chosen. A box that
        // option closes stores "" even though it still holds text, and the browse button follows
        // the folder box.
        Option("optFilename")->setChecked(true);
        Type(folder, "pics");
        Type(extension, "png");
        Option(c.option)->setChecked(true);
        EXPECT_EQ(folder->isEnabled(), c.folderOpen) << c.option;
        EXPECT_EQ(Control<QPushButton>(w, "cmdBrowseFolder")->isEnabled(), c.folderOpen) << c.option;
        EXPECT_EQ(extension->isEnabled(), c.extensionOpen) << c.option;
        ok->click();
        EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN OBJECT FOLDER"), c.folder) << c.option;
        EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN OBJECT EXTESION"), c.extension) << c.option;
    }
}

TEST_F(ObjectPage, OkTrimsOneSeparatorAndOnePoint)
{
    struct Case { const char* folder; const char* extension; const char* storedFolder; const char* storedExtension; };
    const Case cases[] = {
        {"pics\\", ".png", "pics", "png"},
        {"pics\\\\", "..png", "pics\\", ".png"},
        {"\\", "png", "\\", "png"},
    };
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto picture = deck.AddLinkedPicture("old.png");
        deck.Select({picture});
        Open(deck);
        Option("optFilename")->setChecked(true);
        folder->setText(c.folder);  // typed, the focus still in the box
        extension->setText(c.extension);
        ok->click();
        EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN OBJECT FOLDER"), c.storedFolder) << c.folder;
        EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN OBJECT EXTESION"), c.storedExtension) << c.folder;
    }
}

TEST_F(ObjectPage, OpenThenOkKeepsEveryShapesOwnFolderAndExtension)
{
    // The option follows the common values for display only: OK without a change writes nothing new.
    struct Case { const char* what; QStringList folders; QStringList extensions; const char* option; const char* shownFolder; const char* shownExtension; };
    const Case cases[] = {
        {"all differ", {"a", "b"}, {"png", "jpg"}, "optFolderFilenameExtension", "", ""},
        {"extensions agree", {"a", "b"}, {"png", "png"}, "optFolderFilename", "", "png"},
        {"folders agree", {"a", "a"}, {"png", "jpg"}, "optFilenameExtension", "a", ""},
        {"both agree", {"a", "a"}, {"png", "png"}, "optFilename", "a", "png"},
        {"trailing separator", {"a\\", "a\\"}, {".png", ".png"}, "optFilename", "a\\", ".png"},
    };
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        std::vector<std::shared_ptr<host::Shape>> shapes;
        // Picture i is linked to row i + 1, so the row check after OK shows each shape kept its
        // own row.
        for (int i = 0; i < 2; ++i)
            shapes.push_back(deck.AddLinkedPicture(QStringLiteral("p%1.png").arg(i),
                                                   DataObject("Item", QString::number(i + 1), c.folders[i], c.extensions[i])));
        deck.Select(shapes);
        Open(deck);
        EXPECT_TRUE(Option(c.option)->isChecked()) << c.what;
        EXPECT_EQ(folder->text(), c.shownFolder) << c.what;
        EXPECT_EQ(extension->text(), c.shownExtension) << c.what;
        // The option shown follows the common values: a box is open exactly when its value is
        // shared. For "trailing separator" the box shows "a\\" untrimmed, and OK keeps it, since
        // nothing was changed.
        EXPECT_EQ(folder->isEnabled(), !QString(c.shownFolder).isEmpty()) << c.what;
        EXPECT_EQ(extension->isEnabled(), !QString(c.shownExtension).isEmpty()) << c.what;
        EXPECT_TRUE(ok->isEnabled()) << c.what;
        ok->click();
        for (int i = 0; i < 2; ++i) {
            const auto tags = TagMap(*shapes[i]);
            EXPECT_EQ(tags.at("KELBRIN COLUMN TYPE"), "3") << c.what;
            EXPECT_EQ(tags.at("KELBRIN COLUMN ROW"), QString::number(i + 1)) << c.what;
            EXPECT_EQ(tags.at("KELBRIN COLUMN OBJECT FOLDER"), c.folders[i]) << c.what;
            EXPECT_EQ(tags.at("KELBRIN COLUMN OBJECT EXTESION"), c.extensions[i]) << c.what;
        }
    }
}

TEST_F(ObjectPage, AnOptionChosenAfterOpeningGoesToEveryShape)
{
    PricesAndStockDeck deck;
    std::vector<std::shared_ptr<host::Shape>> shapes;
    for (const char* f : {"a", "b"})
        shapes.push_back(deck.AddLinkedPicture(QStringLiteral("%1.png").arg(f), DataObject("Item", "1", f, "png")));
    deck.Select(shapes);
    Open(deck);
    // The folders differ and the extensions agree, so the page opens on optFolderFilename.
    // Switching to optFilename and typing "c" writes "c" to both shapes while the shared "png" is
    // kept.
    ASSERT_TRUE(Option("optFolderFilename")->isChecked());
    Option("optFilename")->setChecked(true);
    Type(folder, "c");
    ok->click();
    for (const auto& shape : shapes) {
        EXPECT_EQ(TagMap(*shape).at("KELBRIN COLUMN OBJECT FOLDER"), "c");
        EXPECT_EQ(TagMap(*shape).at("KELBRIN COLUMN OBJECT EXTESION"), "png");
    }
}

TEST_F(ObjectPage, PreviewShowsPlaceholdersAsNotesNotPaths)
{
    struct Case { const char* what; const char* column; const char* row; const char* note; };
    const Case cases[] = {
        {"row beyond the data", "Item", "9", "[Row not available in current dataset]"},
        {"field missing from its line", "Price", "3", "[Empty]"},
    };
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        // Three data rows: "B2" has an empty Price field and "C3" has no Price field at all. So
        // row 3 of Price gives "[Empty]" and row 9 lies beyond the data.
        testsupport::WriteFile(deck.dir.file("prices.txt"), "Item\tPrice\r\nA17\t1.50\r\nB2\t\r\nC3\r\n");
        auto picture = deck.AddLinkedPicture("old.png");
        deck.Select({picture});
        QWidget& w = Open(deck);
        auto* columns = Control<QComboBox>(w, "cmbColumns");
        columns->setCurrentIndex(columns->findText(c.column));
        auto* row = Control<QLineEdit>(w, "txtRowIndex");
        Type(row, c.row);
        EXPECT_EQ(label->text(), c.note) << c.what;
        EXPECT_EQ(ole->text(), c.note) << c.what;
        EXPECT_FALSE(ole->isHidden()) << c.what;
        // PreviewFile is on the window class, not the page interface, hence the cast; a note
        // leaves it empty instead of being treated as a path.
        auto* window = dynamic_cast<frmObjectFieldPropertyPageWindow*>(page.get());
        EXPECT_EQ(window->PreviewFile(), "") << c.what;
    }
}

TEST_F(ObjectPage, RowOfZeroKeepsOkOff)
{
    PricesAndStockDeck deck;
    auto a = deck.AddLinkedPicture("a.png", DataObject("Item", "1", "", ""));
    auto b = deck.AddLinkedPicture("b.png", DataObject("Item", "2", "", ""));
    deck.Select({a, b});
    QWidget& w = Open(deck);
    auto* row = Control<QLineEdit>(w, "txtRowIndex");
    EXPECT_TRUE(ok->isEnabled());
    // A row of 0 switches OK off until a valid row is typed; OK then stores the new row "2" on the
    // shape.
    Type(row, "0");
    EXPECT_FALSE(ok->isEnabled());
    Type(row, "2");
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(TagMap(*a).at("KELBRIN COLUMN ROW"), "2");
}

TEST_F(ObjectPage, BrowsedFolderIsAppliedAtOnce)
{
    PricesAndStockDeck deck;
    deck.MakePicture("pics/A17.png");
    auto picture = deck.AddLinkedPicture("old.png");
    deck.Select({picture});
    QWidget& w = Open(deck);
    auto* window = dynamic_cast<frmObjectFieldPropertyPageWindow*>(page.get());
    ASSERT_NE(window, nullptr);
    QString title;
    // The stub records the dialog title and returns the deck's "pics" folder instead of showing a
    // dialog.
    window->SetFolderChooser([&](QWidget*, const QString& t) {
        title = t;
        return deck.dir.file("pics");
    });
    Option("optFilename")->setChecked(true);
    Type(extension, "png");
    Control<QPushButton>(w, "cmdBrowseFolder")->click();
    EXPECT_EQ(title, "Select a folder where the file can be found.");
    // The browsed folder takes effect without OK: the preview already points at pics/A17.png. OK
    // then stores the full path the chooser returned, not "pics".
    EXPECT_EQ(Slashed(window->PreviewFile()), Slashed(deck.dir.file("pics/A17.png")));
    ok->click();
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN OBJECT FOLDER"), deck.dir.file("pics"));
}

TEST_F(ObjectPage, NoPreviewHidesLabelAndFile)
{
    PricesAndStockDeck deck;
    auto picture = deck.AddLinkedPicture("old.png");
    deck.Select({picture});
    QWidget& w = Open(deck);
    auto* box = Control<QCheckBox>(w, "chkNoPreview");
    // Ticking chkNoPreview hides both preview controls and disables frmPreview; unticking shows
    // them again.
    box->setChecked(true);
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(ole->isHidden());
    EXPECT_FALSE(Control<QGroupBox>(w, "frmPreview")->isEnabled());
    box->setChecked(false);
    EXPECT_FALSE(label->isHidden());
    EXPECT_FALSE(ole->isHidden());
}

TEST_F(ObjectPage, WithoutConnectionsOkWaitsForClearWhichUnlinksWithoutRelinking)
{
    PricesAndStockDeck deck(false);
    auto picture = deck.AddLinkedPicture("old.png", DataObject("Item", "1", "", ""));
    deck.Select({picture});
    Open(deck);
    // With no connections OK starts off. Clear enables it, and OK sets type "0" while the picture
    // keeps its link to old.png.
    EXPECT_FALSE(ok->isEnabled());
    Control<QPushButton>(Window(page), "cmdClear")->click();
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN TYPE"), "0");
    EXPECT_EQ(Slashed(picture->LinkFormat()->SourceFullName()), Slashed(deck.dir.file("old.png")));
}

TEST_F(ObjectPage, CancelChangesNothing)
{
    PricesAndStockDeck deck;
    auto picture = deck.AddLinkedPicture("old.png");
    deck.Select({picture});
    Open(deck);
    Option("optFilename")->setChecked(true);
    Type(folder, "pics");
    // Cancel after a pending change leaves the picture untagged and linked to old.png.
    Control<QPushButton>(Window(page), "cmdCancel")->click();
    EXPECT_TRUE(TagMap(*picture).empty());
    EXPECT_EQ(Slashed(picture->LinkFormat()->SourceFullName()), Slashed(deck.dir.file("old.png")));
}
