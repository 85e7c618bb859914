#include "PagesTestSupport.h"

#include "pages/frmObjectFieldPropertyPageWindow.h"

using namespace grenlow;
using namespace pagetest;

namespace {

Tags DataObject(const QString& column, const QString& row, const QString& folder, const QString& extension)
{
    return {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", "001"}, {"KELBRIN COLUMN COLUMNNAME", column},
            {"KELBRIN COLUMN ROW", row}, {"KELBRIN COLUMN OBJECT FOLDER", folder},
            {"KELBRIN COLUMN OBJECT EXTESION", extension}};
}

QString Slashed(QString path)
{
    return QDir::cleanPath(path.replace('\\', '/'));
}

class ObjectPage : public PageTest {
protected:
    QWidget& Open(Deck& deck)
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
    QRadioButton* Option(const char* name) { return Control<QRadioButton>(Window(page), name); }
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
    Deck deck;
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
    EXPECT_EQ(Slashed(label->text()), Slashed(deck.dir.file("A17")));
    EXPECT_TRUE(ole->pixmap().isNull());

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
        Deck deck;
        auto picture = deck.AddLinkedPicture("old.png");
        deck.Select({picture});
        QWidget& w = Open(deck);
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
        Deck deck;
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

TEST_F(ObjectPage, CommonFolderAndExtensionChooseTheOption)
{
    struct Case { const char* what; QStringList folders; QStringList extensions; const char* option; QStringList stored; };
    const Case cases[] = {
        {"all differ", {"a", "b"}, {"png", "jpg"}, "optFolderFilenameExtension", {"a", "b"}},
        {"extensions agree", {"a", "b"}, {"png", "png"}, "optFolderFilename", {"", ""}},
        {"both agree", {"a", "a"}, {"png", "png"}, "optFilename", {"a", "a"}},
    };
    for (const Case& c : cases) {
        Deck deck;
        std::vector<std::shared_ptr<host::Shape>> shapes;
        for (int i = 0; i < 2; ++i)
            shapes.push_back(deck.AddLinkedPicture(QStringLiteral("p%1.png").arg(i),
                                                   DataObject("Item", "1", c.folders[i], c.extensions[i])));
        deck.Select(shapes);
        Open(deck);
        EXPECT_TRUE(Option(c.option)->isChecked()) << c.what;
        EXPECT_TRUE(ok->isEnabled()) << c.what;
        ok->click();
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(TagMap(*shapes[i]).at("KELBRIN COLUMN OBJECT FOLDER"), c.stored[i]) << c.what;
    }
}

TEST_F(ObjectPage, BrowsedFolderIsAppliedAtOnce)
{
    Deck deck;
    deck.MakePicture("pics/A17.png");
    auto picture = deck.AddLinkedPicture("old.png");
    deck.Select({picture});
    QWidget& w = Open(deck);
    auto* window = dynamic_cast<frmObjectFieldPropertyPageWindow*>(page.get());
    ASSERT_NE(window, nullptr);
    QString title;
    window->SetFolderChooser([&](QWidget*, const QString& t) {
        title = t;
        return deck.dir.file("pics");
    });
    Option("optFilename")->setChecked(true);
    Type(extension, "png");
    Control<QPushButton>(w, "cmdBrowseFolder")->click();
    EXPECT_EQ(title, "Select a folder where the file can be found.");
    EXPECT_EQ(Slashed(window->PreviewFile()), Slashed(deck.dir.file("pics/A17.png")));
    ok->click();
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN OBJECT FOLDER"), deck.dir.file("pics"));
}

TEST_F(ObjectPage, NoPreviewHidesLabelAndFile)
{
    Deck deck;
    auto picture = deck.AddLinkedPicture("old.png");
    deck.Select({picture});
    QWidget& w = Open(deck);
    auto* box = Control<QCheckBox>(w, "chkNoPreview");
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
    Deck deck(false);
    auto picture = deck.AddLinkedPicture("old.png", DataObject("Item", "1", "", ""));
    deck.Select({picture});
    Open(deck);
    EXPECT_FALSE(ok->isEnabled());
    Control<QPushButton>(Window(page), "cmdClear")->click();
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN TYPE"), "0");
    EXPECT_EQ(Slashed(picture->LinkFormat()->SourceFullName()), Slashed(deck.dir.file("old.png")));
}

TEST_F(ObjectPage, CancelChangesNothing)
{
    Deck deck;
    auto picture = deck.AddLinkedPicture("old.png");
    deck.Select({picture});
    Open(deck);
    Option("optFilename")->setChecked(true);
    Type(folder, "pics");
    Control<QPushButton>(Window(page), "cmdCancel")->click();
    EXPECT_TRUE(TagMap(*picture).empty());
    EXPECT_EQ(Slashed(picture->LinkFormat()->SourceFullName()), Slashed(deck.dir.file("old.png")));
}
