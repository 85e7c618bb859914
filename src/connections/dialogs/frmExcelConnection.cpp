/*
 * Runs the Excel connection dialog. The file name, resolved against the presentation's path, is
 * opened through the Excel instance to list its worksheets, and the author then chooses a sheet
 * and a two-cell range such as "A1:B2". Sheets are listed when a file is set, browsed to or left
 * in the box; a failure clears and disables the sheet and range boxes and is shown in a message.
 * EnableOK allows OK only with a name, a file, a sheet equal to a listed entry and a valid range.
 * Set the file before the sheet, because SetExcelSheet selects from the list that reading the file
 * fills.
 */
#include "connections/dialogs/frmExcelConnection.h"

#include "connections/modPaths.h"
#include "platform/excel/Workbook.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/modDebug.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace grenlow {

namespace {

const QString TraceSource = QStringLiteral("frmExcelConnection");
// %1 is the file name as typed and %2 is the reader's error description.
const QString ReadingErrorTemplate = QStringLiteral("Error while reading sheets from excel file %1. \r\n%2");
const QString InvalidRangeWarning =
    QStringLiteral("Invalid range specification. Enter A1:B2 for cells A1, A2, B1 and B2.");

void Trace(const QString& message)
{
    vb::Steps s;
    // A failure to log is caught by the step and does not reach the caller.
    s([&] { DebugLog(0, TraceSource, message); });
}

// One cell, as the workbook reader reads it: no sheet prefix, no whole rows or columns, no area.
bool IsCellReference(const QString& text)
{
    // A colon would make an area; IsValidRangeText splits the range at its colon before asking.
    if (text.contains(QLatin1Char(':')))
        return false;
    const auto address = excel::ParseRangeAddress(text);
    // For example, "B2" passes, while "Sheet1!B2", whole rows or columns, and a parsed multi-cell
    // area fail.
    return address && address->sheet.isEmpty() && !address->wholeColumns && !address->wholeRows
        && address->firstRow == address->lastRow && address->firstColumn == address->lastColumn;
}

} // namespace

bool IsValidRangeText(const QString& text, QString* error)
{
    // Text without a colon is invalid but sets no error: "A1" alone returns false with error left
    // empty.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    // Only the first colon splits the text, so "A1:B2:C3" fails on its second part, "B2:C3", which
    // still holds a colon. Reversed corners such as "B2:A1" pass, because each part is only
    // checked as a single cell.
    for (const QString& part : {text.left(colon), text.mid(colon + 1)}) {
        if (!IsCellReference(part)) {
            if (error)
                *error = QStringLiteral("\"%1\" is no cell reference.").arg(part);
            return false;
        }
    }
    return true;
}

frmExcelConnection::frmExcelConnection(QWidget* parent)
    : FileConnectionDialog(QStringLiteral("frmExcelConnection"), QStringLiteral("Excel connection"), parent)
{
    lblSheet_ = Named(new QLabel(QStringLiteral("Sheet:"), this), "lblSheet");
    cmbSheet_ = Named(new QComboBox(this), "cmbSheet");
    // The box is editable so a sheet name can be typed. NoInsert keeps typed text out of the list,
    // and SelectedSheetIndex accepts a typed name only when it matches an entry exactly.
    cmbSheet_->setEditable(true);
    cmbSheet_->setInsertPolicy(QComboBox::NoInsert);
    cmbSheet_->setEnabled(false);
    lblRange_ = Named(new QLabel(QStringLiteral("Range:"), this), "lblRange");
    txtRange_ = Named(new QLineEdit(this), "txtRange");
    txtRange_->setEnabled(false);
    LayOut({{lblSheet_, cmbSheet_}, {lblRange_, txtRange_}});
    const QList<QWidget*> tabOrder{txtConnectionName_, txtFilename_, cmdBrowseFileSystem_, cmbSheet_, txtRange_,
                                   chkFirstRowFieldNames_, cmdClose_, cmdCancel_};
    // Each widget is chained to the next, so Tab runs through the list in this order.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(txtRange_, &QLineEdit::textChanged, this, [this] { EnableOK(); });
    // Typing, picking and an index change made in code all re-evaluate OK, since each can change
    // SelectedSheetIndex.
    connect(cmbSheet_, &QComboBox::editTextChanged, this, [this] { EnableOK(); });
    connect(cmbSheet_, &QComboBox::currentIndexChanged, this, [this] { EnableOK(); });
    connect(cmbSheet_, &QComboBox::activated, this, [this] { EnableOK(); });
    OnFocusLeft(txtFilename_, [this] { txtFilename_LostFocus(); });
    OnFocusLeft(txtRange_, [this] { txtRange_LostFocus(); });

    // The range starts at a default value and the sheet list starts empty; cancelled_ starts true,
    // so any close without OK reads as cancelled.
    txtRange_->setText(QStringLiteral("A1:I10"));
    cmbSheet_->clear();
    cancelled_ = true;
}

frmExcelConnection::~frmExcelConnection() = default;

// ---- properties

void frmExcelConnection::SetExcelFileString(const QString& path)
{
    txtFilename_->setText(path);
    // Setting the file lists its sheets at once; a failure is shown in a message and leaves the
    // sheet and range boxes disabled.
    bool failed = false;
    ListSheetsShowingFailure(&failed);
}

QString frmExcelConnection::ExcelFileString() const
{
    return txtFilename_->text();
}

void frmExcelConnection::SetExcelSheet(const QString& sheet)
{
    // Only a name in the current list is selected; otherwise the boxes stay as they were.
    SelectSheet(sheet);
}

QString frmExcelConnection::ExcelSheet() const
{
    const int index = SelectedSheetIndex();
    // A typed name that matches no sheet reads as empty.
    return index >= 0 ? cmbSheet_->itemText(index) : QString();
}

void frmExcelConnection::SetExcelRange(const QString& range)
{
    txtRange_->setText(range);
}

QString frmExcelConnection::ExcelRange() const
{
    return txtRange_->text();
}

// ---- operations

// The entry equal to the sheet box's text; a typed text that matches no entry selects nothing.
int frmExcelConnection::SelectedSheetIndex() const
{
    if (cmbSheet_->count() == 0)
        return -1;
    // The match is exact and case-sensitive, so "sheet1" does not select "Sheet1".
    return cmbSheet_->findText(cmbSheet_->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void frmExcelConnection::SelectSheet(const QString& name)
{
    const int index = cmbSheet_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    cmbSheet_->setCurrentIndex(index);
    // Selecting a sheet also enables the range box.
    cmbSheet_->setEnabled(true);
    txtRange_->setEnabled(true);
    EnableOK();
}

void frmExcelConnection::EnableOK()
{
    // The range is checked before the other tests, so every call writes the range trace, even when
    // the name is empty.
    const bool validRange = ValidRange(txtRange_->text());
    cmdClose_->setEnabled(!txtConnectionName_->text().isEmpty() && !txtFilename_->text().isEmpty()
                          && !txtRange_->text().isEmpty() && SelectedSheetIndex() >= 0 && validRange);
}

bool frmExcelConnection::ValidRange(const QString& text)
{
    Trace(QStringLiteral("ValidRange: ") + text);
    WaitCursor wait;
    QString error;
    const bool valid = IsValidRangeText(text, &error);
    // A parse error ends the wait cursor and is traced; a range without a colon returns false with
    // no error trace.
    if (!valid && !error.isEmpty()) {
        wait.Restore();
        Trace(QStringLiteral("ValidRange error:") + error);
        return false;
    }
    Trace(QStringLiteral("ValidRange: ") + (valid ? QStringLiteral("True") : QStringLiteral("False")));
    return valid;
}

void frmExcelConnection::GetSheets()
{
    Trace(QStringLiteral("GetSheets"));
    WaitCursor wait;
    cmbSheet_->clear();
    try {
        // The typed path is resolved against the presentation and made local before the workbook
        // opens.
        const QString path = LocalFilePath(ResolveDataPath(txtFilename_->text(), activePresentationName_));
        const auto excel = ExcelInstance();
        // A missing Excel instance is raised as an error, so the catch below reports it like a
        // failed open.
        if (!excel)
            throw vb::VbError(vb::err::ObjectRequired, TraceSource, QStringLiteral("Object required"));
        const auto workbook = excel->OpenWorkbook(path);
        QStringList names;
        for (const auto& sheet : workbook->Sheets()) {
            Trace(QStringLiteral("Processing sheet: ") + sheet.name);
            // Sheets not marked as worksheets are traced but not listed.
            if (sheet.isWorksheet) {
                names.append(sheet.name);
                Trace(QStringLiteral("worksheet added"));
            }
        }
        cmbSheet_->addItems(names);
        Trace(QStringLiteral("cmbSheet.listcount: ") + QString::number(cmbSheet_->count()));
        const bool any = cmbSheet_->count() > 0;
        cmbSheet_->setEnabled(any);
        txtRange_->setEnabled(any);
        // Nothing is selected after listing, so the author must choose a sheet before OK is
        // enabled.
        cmbSheet_->setCurrentIndex(-1);
    } catch (...) {
        // Any exception is taken as the current VB error. The boxes are cleared and disabled and
        // the wait is ended before rethrowing with the file name in the message.
        const vb::VbError e = vb::CurrentError();
        const QString message = vb::FillTemplate(ReadingErrorTemplate, txtFilename_->text(), e.Description());
        cmbSheet_->clear();
        cmbSheet_->setEnabled(false);
        txtRange_->setEnabled(false);
        wait.Restore();
        Trace(QStringLiteral("Error getsheets:") + message);
        throw vb::VbError(vb::OwnError(29), TraceSource, message);
    }
}

// Lists the sheets; a failure is shown in a message box and reported through `failed`.
void frmExcelConnection::ListSheetsShowingFailure(bool* failed)
{
    *failed = false;
    vb::Steps s([&](const vb::VbError& e) {
        *failed = true;
        ShowMessage(e.Description(), shell::vbExclamation);
    });
    // A failure thrown by GetSheets reaches the handler above, which sets the flag and shows the
    // description.
    s([&] { GetSheets(); });
}

// ---- events

void frmExcelConnection::cmdBrowseFileSystem_Click()
{
    QString chosen = ChooseFile(FileRequest{QStringLiteral("Open Microsoft Excel file"), QStringLiteral("xls"),
                                            QStringLiteral("Excel (*.xlsx *.xls);;All files (*)"), txtFilename_->text()});
    // A cancelled dialog reports the box's own text.
    if (chosen.isEmpty())
        chosen = txtFilename_->text();
    txtFilename_->setText(chosen);
    Trace(QStringLiteral("cmdBrowseFileSystemClick: ") + chosen);
    bool failed = false;
    // The sheets are read again even when the same file is kept; after a failure, OK is left as it
    // was.
    ListSheetsShowingFailure(&failed);
    if (failed)
        return;
    EnableOK();
}

void frmExcelConnection::txtFilename_LostFocus()
{
    // The sheet chosen before is chosen again by its name: the new workbook may order its sheets
    // differently, and a sheet it lacks is not replaced by another one.
    const QString selected = ExcelSheet();
    // An empty file name skips reading, so the old list stays and the reselection below works on
    // it.
    if (!txtFilename_->text().isEmpty()) {
        bool failed = false;
        ListSheetsShowingFailure(&failed);
        // After a failure the boxes are already disabled, and OK is not re-evaluated.
        if (failed)
            return;
    }
    if (!selected.isEmpty())
        cmbSheet_->setCurrentIndex(cmbSheet_->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));
    EnableOK();
}

void frmExcelConnection::txtRange_LostFocus()
{
    // The warning appears on every focus loss while the range is invalid, including when the box
    // is empty.
    if (!ValidRange(txtRange_->text()))
        ShowMessage(InvalidRangeWarning, shell::vbExclamation);
}

} // namespace grenlow
