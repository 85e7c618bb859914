/*
 * Tests frmExcelConnection against workbook fixtures under KG_TEST_DIR, the folder that also holds
 * talk.pptx, against which relative file names are resolved. Setting the file lists the workbook's
 * worksheets through the shared instance that SetUp starts with ExcelStatus. A failed listing
 * raises a reading message and leaves the sheet list and the range box disabled. OK needs a name,
 * a listed sheet and a range that passes IsValidRangeText. Leaving the file box lists again and
 * leaving the range box may warn. The browse button's request is captured through SetFileChooser.
 */
#include "connections/dialogs/frmExcelConnection.h"

#include "connections/modPaths.h"
#include "platform/shell/MessageBox.h"
#include "services/Product.h"

#include "support/TestSupport.h"
#include "support/WidgetSupport.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace grenlow;

namespace {

using testsupport::Control;
using testsupport::Retype;
using testsupport::ShowActive;

QString Fixture(const char* name)
{
    // KG_TEST_DIR is joined to "/" as a string literal at compile time.
    return QStringLiteral(KG_TEST_DIR "/") + name;
}

// Collects every combo entry in order, so whole lists can be compared.
QStringList Entries(QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->itemText(i));
    return out;
}

class ExcelDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slide-show page starts the shared instance before it opens the dialog.
        ExcelStatus(true, false);
        // ExcelStatus is called twice, and the second result must be 3, or the test stops before
        // any dialog is built.
        ASSERT_EQ(ExcelStatus(true, false), 3);
    }

    // The file is set before the sheet because the sheet is matched against the list that the file
    // produces.
    void Edit(frmExcelConnection& dlg, const QString& file, const QString& sheet, const QString& range = "A1:B3")
    {
        dlg.SetActivePresentationName(presentation);
        dlg.SetConnectionName("Prices");
        dlg.SetExcelFileString(file);
        dlg.SetExcelSheet(sheet);
        dlg.SetExcelRange(range);
        dlg.SetFirstRowFieldNames(true);
    }

    QString presentation = Fixture("talk.pptx"); // the fixtures lie beside it
    shell::ScriptedMessageBoxes boxes;
};

} // namespace

TEST(ExcelRange, ValidRangeText)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Two cell references joined by one colon, each with at most three column letters up to XFD
    // and a row from 1 to 1048576. A $ may stand before either part, lowercase passes and the
    // corners may come in any order. Single cells, whole columns or rows, spaces, a sheet prefix
    // and a third part all fail.
    const Case cases[] = {
        {"A1:I10", true},         {"$B$2:$D$10", true},  {"a1:b2", true},      {"XFD1048576:A1", true},
        {"B$2:$C3", true},        {"A1", false},         {":", false},         {"", false},
        {"A1:", false},           {"XFE1:A1", false},    {"A0:B2", false},     {"A1:B1048577", false},
        {"A:C", false},           {"1:3", false},        {" A1:B2", false},    {"A1:B2:C3", false},
        {"Sheet1!A1:B2", false},  {"AAAA1:B2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidRangeText(c.text), c.valid) << c.text;
}

TEST_F(ExcelDialog, StartsWithTheDefaultRangeAndDisabledBoxes)
{
    frmExcelConnection dlg;
    EXPECT_EQ(dlg.windowTitle(), "Excel connection");
    // A1:I10 is the range before anything is set.
    EXPECT_EQ(dlg.ExcelRange(), "A1:I10");
    EXPECT_FALSE(Control<QComboBox>(dlg, "cmbSheet")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(dlg, "txtRange")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dlg, "cmdClose")->isEnabled());
    EXPECT_FALSE(dlg.FirstRowFieldNames());
    EXPECT_TRUE(dlg.Cancelled());
}

TEST_F(ExcelDialog, ListsOnlyWorksheetsInWorkbookOrder)
{
    struct Case {
        const char* file;
        QStringList sheets;
    };
    const Case cases[] = {
        {"sheets.xlsx", {"Alpha", "Beta"}}, // the chart sheet between them is left out
        {"reordered.xlsx", {"Gamma", "Beta", "Alpha"}},
        {"chartonly.xlsx", {}},
    };
    for (const auto& c : cases) {
        frmExcelConnection dlg;
        dlg.SetActivePresentationName(presentation);
        dlg.SetConnectionName("Prices");
        dlg.SetExcelFileString(Fixture(c.file));
        auto* list = Control<QComboBox>(dlg, "cmbSheet");
        EXPECT_EQ(Entries(list), c.sheets) << c.file;
        EXPECT_EQ(list->isEnabled(), !c.sheets.isEmpty()) << c.file;
        EXPECT_EQ(Control<QLineEdit>(dlg, "txtRange")->isEnabled(), !c.sheets.isEmpty()) << c.file;
        EXPECT_EQ(dlg.ExcelSheet(), "") << "nothing is selected after a listing";
        // No sheet is chosen after listing, so OK stays disabled.
        EXPECT_FALSE(Control<QPushButton>(dlg, "cmdClose")->isEnabled()) << c.file;
        EXPECT_EQ(boxes.Count(), 0);
    }
}

TEST_F(ExcelDialog, FailedListingShowsTheReadingMessage)
{
    frmExcelConnection dlg;
    dlg.SetActivePresentationName(presentation);
    // A relative name not found beside the presentation. The message quotes it as typed and then
    // appends the error's description.
    dlg.SetExcelFileString("missing.xlsx");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith("Error while reading sheets from excel file missing.xlsx. \r\n"))
        << boxes.Last().text.toStdString();
    EXPECT_GT(boxes.Last().text.size(), QString("Error while reading sheets from excel file missing.xlsx. \r\n").size());
    EXPECT_EQ(boxes.Last().style, shell::vbExclamation);
    EXPECT_EQ(boxes.Last().title, ProductTitle());
    EXPECT_EQ(Control<QComboBox>(dlg, "cmbSheet")->count(), 0);
    EXPECT_FALSE(Control<QComboBox>(dlg, "cmbSheet")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(dlg, "txtRange")->isEnabled());
    // The box keeps the name that failed.
    EXPECT_EQ(dlg.ExcelFileString(), "missing.xlsx");
}

TEST_F(ExcelDialog, OkRule)
{
    struct Case {
        const char* name;
        const char* sheet;
        const char* range;
        bool ok;
    };
    // "alpha" differs from "Alpha" only in case and is rejected. ZZZZ has four column letters.
    const Case cases[] = {
        {"Prices", "Alpha", "A1:B3", true},
        {"", "Alpha", "A1:B3", false},
        {"Prices", "alpha", "A1:B3", false}, // another case selects nothing
        {"Prices", "Gone", "A1:B3", false},
        {"Prices", "Beta", "", false},
        {"Prices", "Beta", "A1", false},
        {"Prices", "Beta", "A1:ZZZZ9", false},
    };
    for (const auto& c : cases) {
        frmExcelConnection dlg;
        Edit(dlg, "sheets.xlsx", c.sheet, c.range); // relative to the presentation
        // The name is set after Edit, so the empty-name case replaces "Prices".
        dlg.SetConnectionName(c.name);
        EXPECT_EQ(Control<QPushButton>(dlg, "cmdClose")->isEnabled(), c.ok) << c.name << " | " << c.sheet << " | " << c.range;
    }
    // A typed sheet name counts only when it is a listed one.
    frmExcelConnection dlg;
    Edit(dlg, "sheets.xlsx", "Gone");
    auto* sheet = Control<QComboBox>(dlg, "cmbSheet");
    auto* ok = Control<QPushButton>(dlg, "cmdClose");
    // "Gone" was not selected, so the edit starts empty. "Bet" matches no sheet, but "Beta" does,
    // and ExcelSheet then reports it.
    QTest::keyClicks(sheet->lineEdit(), "Bet");
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(sheet->lineEdit(), "a");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dlg.ExcelSheet(), "Beta");
}

TEST_F(ExcelDialog, OkReturnsTheValuesAsShown)
{
    frmExcelConnection dlg;
    // A range with $ signs is returned as typed.
    Edit(dlg, "sheets.xlsx", "Beta", "$A$1:$C$9");
    dlg.show();
    Control<QPushButton>(dlg, "cmdClose")->click();
    EXPECT_FALSE(dlg.Cancelled());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.ConnectionName(), "Prices");
    EXPECT_EQ(dlg.ExcelFileString(), "sheets.xlsx"); // as typed, not resolved
    EXPECT_EQ(dlg.ExcelSheet(), "Beta");
    EXPECT_EQ(dlg.ExcelRange(), "$A$1:$C$9");
    EXPECT_TRUE(dlg.FirstRowFieldNames());
}

TEST_F(ExcelDialog, CancelEmptiesTheNameButTheCloseBoxDoesNot)
{
    for (const bool closeBox : {false, true}) {
        frmExcelConnection dlg;
        Edit(dlg, "sheets.xlsx", "Alpha");
        dlg.show();
        if (closeBox)
            dlg.close();
        else
            Control<QPushButton>(dlg, "cmdCancel")->click();
        EXPECT_TRUE(dlg.Cancelled());
        // Cancel empties the name while the close box keeps it. Sheet and range stay in both
        // cases.
        EXPECT_EQ(dlg.ConnectionName(), closeBox ? "Prices" : "");
        EXPECT_EQ(dlg.ExcelSheet(), "Alpha");
        EXPECT_EQ(dlg.ExcelRange(), "A1:B3");
    }
}

TEST_F(ExcelDialog, LeavingTheFileBoxListsAgainAndKeepsTheSheetByName)
{
    frmExcelConnection dlg;
    Edit(dlg, "sheets.xlsx", "Alpha");
    ASSERT_TRUE(ShowActive(dlg));
    auto* file = Control<QLineEdit>(dlg, "txtFilename");
    auto* name = Control<QLineEdit>(dlg, "txtConnectionName");
    auto* ok = Control<QPushButton>(dlg, "cmdClose");

    // reordered.xlsx also has Alpha, so the choice survives the new listing by name and OK stays
    // enabled.
    Retype(file, "reordered.xlsx");
    name->setFocus();
    EXPECT_EQ(Entries(Control<QComboBox>(dlg, "cmbSheet")), QStringList({"Gamma", "Beta", "Alpha"}));
    EXPECT_EQ(dlg.ExcelSheet(), "Alpha");
    EXPECT_TRUE(ok->isEnabled());

    // A workbook without that sheet: nothing is chosen in its place.
    Retype(file, "chartonly.xlsx");
    name->setFocus();
    EXPECT_EQ(dlg.ExcelSheet(), "");
    EXPECT_FALSE(ok->isEnabled());
    // Losing the sheet raises no message.
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ExcelDialog, LeavingAnInvalidRangeWarnsAndMovesOn)
{
    frmExcelConnection dlg;
    Edit(dlg, "sheets.xlsx", "Alpha");
    ASSERT_TRUE(ShowActive(dlg));
    auto* range = Control<QLineEdit>(dlg, "txtRange");
    auto* check = Control<QCheckBox>(dlg, "chkFirstRowFieldNames");

    // A single cell fails when focus leaves the box. The warning appears once, focus still moves
    // on, and OK stays disabled.
    Retype(range, "B2");
    check->setFocus();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Invalid range specification. Enter A1:B2 for cells A1, A2, B1 and B2.");
    EXPECT_EQ(boxes.Last().style, shell::vbExclamation);
    EXPECT_TRUE(check->hasFocus());
    EXPECT_FALSE(Control<QPushButton>(dlg, "cmdClose")->isEnabled());

    range->setFocus();
    // Appending ":C4" gives B2:C4, which passes without a new message.
    QTest::keyClicks(range, ":C4");
    check->setFocus();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(Control<QPushButton>(dlg, "cmdClose")->isEnabled());
}

TEST_F(ExcelDialog, BrowseListsTheChosenWorkbook)
{
    frmExcelConnection dlg;
    Edit(dlg, "sheets.xlsx", "Alpha");
    std::vector<FileRequest> requests;
    QString answer = Fixture("reordered.xlsx");
    // The chooser captures by reference, so it returns whatever answer holds at click time.
    dlg.SetFileChooser([&](QWidget*, const FileRequest& r) {
        requests.push_back(r);
        return answer;
    });
    auto* browse = Control<QPushButton>(dlg, "cmdBrowseFileSystem");
    browse->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Open Microsoft Excel file");
    // The file box's current text is offered as the starting file.
    EXPECT_EQ(requests[0].initialFile, "sheets.xlsx");
    EXPECT_TRUE(requests[0].filter.contains("*.xlsx"));
    EXPECT_TRUE(requests[0].filter.contains("*.xls"));
    EXPECT_EQ(dlg.ExcelFileString(), Fixture("reordered.xlsx"));
    EXPECT_EQ(Control<QComboBox>(dlg, "cmbSheet")->count(), 3);
    EXPECT_EQ(dlg.ExcelSheet(), ""); // the author picks the sheet again
    EXPECT_FALSE(Control<QPushButton>(dlg, "cmdClose")->isEnabled());

    // Cancelling the file dialog over an empty file box still lists, and that fails.
    Control<QLineEdit>(dlg, "txtFilename")->clear();
    // An empty answer leaves the box empty, and listing that empty name fails with no name in the
    // message.
    answer.clear();
    browse->click();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith("Error while reading sheets from excel file . \r\n"));
    EXPECT_FALSE(Control<QComboBox>(dlg, "cmbSheet")->isEnabled());
}

TEST_F(ExcelDialog, WithoutTheSharedInstanceEveryListingFails)
{
    ExcelStatus(false, true); // shut down; SetUp of the next test starts it again
    frmExcelConnection dlg;
    dlg.SetActivePresentationName(presentation);
    dlg.SetConnectionName("Prices");
    // Even a fixture that exists fails to list while the instance is shut down.
    dlg.SetExcelFileString("sheets.xlsx");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith("Error while reading sheets from excel file sheets.xlsx. \r\n"));
    EXPECT_FALSE(Control<QComboBox>(dlg, "cmbSheet")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dlg, "cmdClose")->isEnabled());
}
