#pragma once
// Writing a connection's data into the datasheet of a Graph chart: the field names as the header
// row and every record (FillGraphDatasheet, only when the datasheet holds other text) or one record
// (FillGraphDatasheetRow, always). The text goes through the datasheet's own paste; the user's
// clipboard is never touched.
#include "services/DisplayType.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace host {
class Shape;
class DataSheet;
} // namespace host

namespace grenlow {

// What the chart filling reads of a connection.
class GraphDataSource {
public:
    virtual ~GraphDataSource() = default;
    // Index 0 empty, then the field names in order.
    virtual QStringList Columns() = 0;
    virtual double ColumnCount() = 0;
    virtual double RecordCount() = 0;
    // The value of a field of a record (1-based) as the "Value" display type gives it, without
    // placeholder texts.
    virtual QString Value(double row, const QString& column) = 0;
    // False when the source has never been read (its file or database could not be read): a chart
    // then keeps the data it holds.
    virtual bool HasData() { return true; }
};

// Adapts any connection object with Columns, ColumnCount, RecordCount and GetValueDatabase
// (row, column, display type, include warnings) to GraphDataSource.
template <typename Connection>
class ConnectionGraphSource : public GraphDataSource {
public:
    explicit ConnectionGraphSource(Connection& connection) : connection_(connection) {}
    QStringList Columns() override { return connection_.Columns(); }
    double ColumnCount() override { return connection_.ColumnCount(); }
    double RecordCount() override { return connection_.RecordCount(); }
    QString Value(double row, const QString& column) override
    {
        return connection_.GetValueDatabase(row, column, DisplayType::Value, false);
    }
    bool HasData() override
    {
        if constexpr (requires { connection_.DataRecordset(); })
            return connection_.DataRecordset() != nullptr;
        return true;
    }

private:
    Connection& connection_;
};

// One datasheet value as it is written: a number as plain decimal text with "." as the decimal
// sign; a date (not of the year 1899) as "mm-dd-yyyy hh:nn:ss" with the regional time separator;
// anything else unchanged.
QString DatasheetValueText(const QString& value);

// The datasheet text: the header line and the records first..last, TAB between the fields and CR LF
// after every line. A TAB, CR or LF inside a name or value becomes a space, so that it stays one cell.
QString DatasheetText(GraphDataSource& data, int firstRecord, int lastRecord);

// The text the datasheet holds in rows 1..rows and columns 1..columns, built like DatasheetText.
QString CurrentDatasheetText(host::DataSheet& sheet, int rows, int columns);

// Both do nothing for a shape that is not an embedded Graph chart, nor when the source has no data
// (HasData false): the chart keeps what it shows. Failures are raised unchanged.
// The two flags have no effect; they are kept for the callers' argument lists.
void FillGraphDatasheet(const std::shared_ptr<host::Shape>& shape, GraphDataSource& data, bool flag1 = false,
                        bool flag2 = false);
void FillGraphDatasheetRow(const std::shared_ptr<host::Shape>& shape, GraphDataSource& data, std::int32_t row,
                           bool flag1 = false, bool flag2 = false);

template <typename Connection>
    requires(!std::is_base_of_v<GraphDataSource, Connection>)
void FillGraphDatasheet(const std::shared_ptr<host::Shape>& shape, Connection& connection, bool flag1 = false,
                        bool flag2 = false)
{
    ConnectionGraphSource<Connection> data(connection);
    FillGraphDatasheet(shape, static_cast<GraphDataSource&>(data), flag1, flag2);
}

template <typename Connection>
    requires(!std::is_base_of_v<GraphDataSource, Connection>)
void FillGraphDatasheetRow(const std::shared_ptr<host::Shape>& shape, Connection& connection, std::int32_t row,
                           bool flag1 = false, bool flag2 = false)
{
    ConnectionGraphSource<Connection> data(connection);
    FillGraphDatasheetRow(shape, static_cast<GraphDataSource&>(data), row, flag1, flag2);
}

} // namespace grenlow
