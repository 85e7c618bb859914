#include "services/modGraph.h"

#include "platform/host/Constants.h"
#include "platform/host/Shape.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include <optional>
#include <vector>

namespace grenlow {

namespace {
const QString CrLf = QStringLiteral("\r\n");

QString NumberWithPoint(double value)
{
    QString text = vb::NumberText(value);
    text.replace(u',', u'.');
    return text;
}

bool IsGraphChart(host::Shape& shape)
{
    return shape.Type() == host::msoEmbeddedOLEObject
        && shape.OLEFormat()->ProgID().startsWith(QStringLiteral("MSGraph.Chart"));
}

// The chart server of an embedded Graph chart, after making the shape visible; null for any other
// shape. A missing shape is a failure like any other, raised to the caller.
std::shared_ptr<host::GraphApplication> ChartServer(const std::shared_ptr<host::Shape>& shape)
{
    if (!shape)
        throw vb::VbError(vb::err::ObjectRequired, QStringLiteral("modGlobalFunctions"), QStringLiteral("Object required"));
    if (!IsGraphChart(*shape))
        return nullptr;
    if (!shape->Visible())
        shape->SetVisible(true);
    return shape->OLEFormat()->Object()->Application();
}

// A datasheet text cell by cell in the form the datasheet keeps after a paste: a blank cell is
// empty and a cell that reads as a number is that number written with "." (a field named "01" is
// held as 1). The wanted and the current text are compared in this one form.
QString PastedForm(const QString& text)
{
    QStringList lines = text.split(CrLf);
    for (QString& line : lines) {
        QStringList cells = line.split(u'\t');
        for (QString& cell : cells) {
            if (cell.trimmed().isEmpty())
                cell.clear();
            else if (const auto d = vb::PastedNumber(cell))
                cell = NumberWithPoint(*d);
        }
        line = cells.join(u'\t');
    }
    return lines.join(CrLf);
}

// Empties columns 1..columns of the datasheet, down to the last filled row (rows of records that
// are gone included); cells right of the data are the user's and stay.
void ClearDataColumns(host::DataSheet& sheet, int columns)
{
    constexpr int EmptyRowsToEnd = 64; // a record may be all blank: look past a few empty rows
    for (int r = 1, empty = 0; empty < EmptyRowsToEnd; ++r) {
        bool any = false;
        for (int c = 1; c <= columns; ++c) {
            const std::shared_ptr<host::DataSheetRange> cell = sheet.Cells(r, c);
            if (!cell->Value().isNull()) {
                any = true;
                cell->ClearContents();
            }
        }
        empty = any ? 0 : empty + 1;
    }
}

struct ColumnSettings {
    bool include = true;
    std::optional<QString> numberFormat;
};
} // namespace

QString DatasheetValueText(const QString& value)
{
    if (vb::IsNumeric(QVariant(value)))
        return NumberWithPoint(vb::CDbl(QVariant(value)));
    if (vb::IsDate(QVariant(value))) {
        const QDateTime date = vb::CDate(QVariant(value));
        if (date.date().year() != 1899) {
            const QString sep = vb::Regional::TimeSeparator();
            return date.toString(QStringLiteral("MM-dd-yyyy hh'%1'mm'%1'ss").arg(sep));
        }
    }
    return value;
}

namespace {
// A cell's text without the separators of the pasted text.
QString OneCell(QString text)
{
    for (QChar& c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}
} // namespace

QString DatasheetText(GraphDataSource& data, int firstRecord, int lastRecord)
{
    const int columns = static_cast<int>(data.ColumnCount());
    const QStringList names = data.Columns();
    QStringList header;
    for (int c = 1; c <= columns; ++c)
        header << OneCell(names.value(c));
    QString text = header.join(u'\t') + CrLf;
    for (int r = firstRecord; r <= lastRecord; ++r) {
        QStringList line;
        for (int c = 1; c <= columns; ++c)
            line << OneCell(DatasheetValueText(data.Value(r, names.value(c))));
        text += line.join(u'\t') + CrLf;
    }
    return text;
}

QString CurrentDatasheetText(host::DataSheet& sheet, int rows, int columns)
{
    QString text;
    for (int r = 1; r <= rows; ++r) {
        QStringList line;
        for (int c = 1; c <= columns; ++c) {
            const QVariant v = sheet.Cells(r, c)->Value();
            // Numbers are compared in the form they are written, whatever the regional decimal sign.
            if (v.isNull())
                line << QString();
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                line << NumberWithPoint(v.toDouble());
            else
                line << v.toString();
        }
        text += line.join(u'\t') + CrLf;
    }
    return text;
}

void FillGraphDatasheet(const std::shared_ptr<host::Shape>& shape, GraphDataSource& data, bool, bool)
{
    const std::shared_ptr<host::GraphApplication> app = ChartServer(shape);
    if (!app || !data.HasData())
        return;
    const std::shared_ptr<host::DataSheet> sheet = app->DataSheet();
    const int records = static_cast<int>(data.RecordCount());
    const int columns = static_cast<int>(data.ColumnCount());

    const QString wanted = DatasheetText(data, 1, records);
    QString current = CurrentDatasheetText(*sheet, records + 1, columns);
    // A datasheet with more rows than the data always counts as changed.
    if (!sheet->Cells(records + 2, 1)->Value().isNull())
        current += QStringLiteral("new row");
    if (PastedForm(wanted) == PastedForm(current))
        return;

    std::vector<ColumnSettings> settings(columns);
    for (int c = 1; c <= columns; ++c) {
        const std::shared_ptr<host::DataSheetColumn> column = sheet->Columns(c);
        settings[c - 1].include = column->Include();
        const QString format = column->NumberFormat();
        if (format != QStringLiteral(";;"))
            settings[c - 1].numberFormat = format;
    }
    ClearDataColumns(*sheet, columns);
    sheet->Cells(1, 1)->Paste(DatasheetText(data, 1, records));
    for (int c = 1; c <= columns; ++c) {
        const std::shared_ptr<host::DataSheetColumn> column = sheet->Columns(c);
        column->SetInclude(settings[c - 1].include);
        if (settings[c - 1].numberFormat)
            column->SetNumberFormat(*settings[c - 1].numberFormat);
    }
    app->Update();
}

void FillGraphDatasheetRow(const std::shared_ptr<host::Shape>& shape, GraphDataSource& data, std::int32_t row,
                           bool, bool)
{
    const std::shared_ptr<host::GraphApplication> app = ChartServer(shape);
    if (!app || !data.HasData())
        return;
    const std::shared_ptr<host::DataSheet> sheet = app->DataSheet();
    const int columns = static_cast<int>(data.ColumnCount());
    std::vector<bool> include(columns);
    for (int c = 1; c <= columns; ++c)
        include[c - 1] = sheet->Columns(c)->Include();
    ClearDataColumns(*sheet, columns);
    sheet->Cells(1, 1)->Paste(DatasheetText(data, row, row));
    for (int c = 1; c <= columns; ++c)
        sheet->Columns(c)->SetInclude(include[c - 1]);
    app->Update();
    app->Quit();
}

} // namespace grenlow
