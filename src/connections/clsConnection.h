#pragma once
// One data connection of a presentation: a tab-delimited text file (type 0), a database reached through
// a connection string (type 1) or a cell range of a worksheet (type 2). It keeps its definition as one
// tag value (TagString), reads its source whole into an in-memory recordset, closes the source again and
// answers values by column name and 1-based row. It never reports to the user: every failure is raised
// as a numbered vb::VbError (0x80040000 + n) for the caller to report.
#include "services/DisplayType.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QFile;

namespace ado {
class Connection;
class Recordset;
}
namespace excel {
class Workbook;
}

namespace grenlow {

// Held by shared ownership: a database wait lets host events run, and one of them may drop the last
// outside reference; the object then keeps itself alive until the waiting call has returned.
class clsConnection : public std::enable_shared_from_this<clsConnection> {
public:
    // Connection types.
    static constexpr std::int32_t TextFile = 0;
    static constexpr std::int32_t Database = 1;
    static constexpr std::int32_t ExcelRange = 2;

    // Placeholders answered to the editor (display type Value, design mode, warnings asked for).
    static const QString RowNotAvailableText; // "[Row not available in current dataset]"
    static const QString EmptyText;           // "[Empty]"

    clsConnection();
    ~clsConnection();
    clsConnection(const clsConnection&) = delete;
    clsConnection& operator=(const clsConnection&) = delete;

    // The full file name against whose folder relative stored paths resolve: the owning presentation's,
    // or for the off-line copy's runtime the presentation being copied (the copy lives elsewhere).
    // Whoever makes the connection sets it before opening; nothing else decides it.
    const QString& ActivePresentationName() const { return activePresentationName_; }
    void SetActivePresentationName(const QString& value) { activePresentationName_ = value; }

    // The tag value: type, TAB, name, TAB, then the fields of the type, each followed by TAB.
    // Reading it throws 0x80040000 + 2; writing a value that does not parse throws 0x80040000 + 1, the
    // fields parsed before the failure keeping their new values.
    QString TagString() const;
    void SetTagString(const QString& value);

    // "001".."999": the suffix of the tag key and the key in every connection collection.
    const QString& ConnectionTagNumber() const { return connectionTagNumber_; }
    void SetConnectionTagNumber(const QString& value) { connectionTagNumber_ = value; }

    std::int32_t ConnectionType() const { return connectionType_; }
    void SetConnectionType(std::int32_t value) { connectionType_ = value; }
    const QString& ConnectionDescription() const { return connectionDescription_; }
    void SetConnectionDescription(const QString& value) { connectionDescription_ = value; }
    const QString& ConnectionFileString() const { return connectionFileString_; }
    void SetConnectionFileString(const QString& value) { connectionFileString_ = value; }
    const QString& ConnectionSheet() const { return connectionSheet_; }
    void SetConnectionSheet(const QString& value) { connectionSheet_ = value; }
    const QString& ConnectionRange() const { return connectionRange_; }
    void SetConnectionRange(const QString& value) { connectionRange_ = value; }
    bool ConnectionFirstRowFieldNames() const { return connectionFirstRowFieldNames_; }
    void SetConnectionFirstRowFieldNames(bool value) { connectionFirstRowFieldNames_ = value; }
    const QString& ConnectionString() const { return connectionString_; }
    void SetConnectionString(const QString& value) { connectionString_ = value; }
    const QString& RecordsetSQL() const { return recordsetSQL_; }
    void SetRecordsetSQL(const QString& value) { recordsetSQL_ = value; }
    const QString& RecordsetColumns() const { return recordsetColumns_; }
    void SetRecordsetColumns(const QString& value) { recordsetColumns_ = value; }
    // Milliseconds between two timed reads of a database.
    double RecordsetRefreshRate() const { return recordsetRefreshRate_; }
    void SetRecordsetRefreshRate(double value) { recordsetRefreshRate_ = value; }
    // True while the presentation is edited: placeholders may be answered and timed reads are off.
    bool DesignMode() const { return designMode_; }
    void SetDesignMode(bool value) { designMode_ = value; }

    // Records and fields held; 0 while the connection is not open.
    double RecordCount() const;
    double ColumnCount() const;

    // Opens the source (a database waits while host events run). Throws 0x80040000 + 3 (text file),
    // + 4 (database) or + 26 (workbook), naming the connection and the cause.
    void OpenConnection();
    // Reads the opened source into memory. Throws 0x80040000 + 6 and then counts as not open.
    void OpenRecordset();
    // Type 0 reader: reads the open text file and closes it. Never throws.
    void OpenDataFile();
    // Type 2 reader: reads the range of the open workbook and closes it. Throws 0x80040000 + 27.
    void OpenExcelFile();
    void CloseFile();
    void CloseExcel();
    // Closes and drops the database connection; the records read stay.
    void CloseConnection();
    // Drops the records.
    void CloseRecordset();

    // Reads the source again when it is due (a file whose modification time changed, or whose last read
    // failed; a database outside design mode whose refresh rate has passed since its last timed read, a
    // timer's tick that comes up to a twentieth of the rate early counting as on time), always when forced.
    // A read that is already running is not started again. True when the source was read; false when
    // nothing was due. Throws 0x80040000 + 7, + 8 or + 28.
    bool Requery(bool forced = false);

    // The text of a field of a record (display type Value) or the name or number a display type asks for.
    // eof (when given) is set true unless a value was found. Throws 0x80040000 + 17 for a foreign
    // failure (such as an unknown column); errors of the own range pass unchanged.
    QString GetValueDatabase(double row, const QString& column, DisplayType dispType,
                             bool includeWarnings = false, bool* eof = nullptr);
    // The same value made into a file name: folder (and a separator) in front, "." and extension after.
    QString GetValueObject(double row, const QString& column, const QString& folder, const QString& extension,
                           DisplayType dispType, bool includeWarnings = false, bool* eof = nullptr);
    // The field names with an empty element 0; empty when no records are held.
    QStringList Columns() const;

    // The connection can answer values (a database: not still connecting).
    bool ConnectionReady() const;
    // True while a database connection has not opened within its time-out.
    bool ConnectionTimedOut() const;
    bool RecordsetReady() const;
    bool RecordsetTimedOut() const;

    // State for callers that show it and for tests.
    bool IsOpen() const { return isOpen_; }
    const QDateTime& FileDate() const { return fileDate_; }
    float LastRequery() const { return lastRequery_; }
    std::shared_ptr<const ado::Recordset> DataRecordset() const { return dataRecordset_; }

private:
    // Whether a wait begun at `started` (for a database that is not yet `ready`) has run past
    // `timeout` seconds; a file connection has timed out when it did not open.
    bool TimedOut(bool ready, const QDateTime& started, int timeout) const;
    void OpenTextFileBody(const QString& base);
    void OpenDatabaseBody(const QString& base);
    void OpenExcelBody(const QString& base);
    void ReadDatabase();
    bool DatabaseDue() const;

    QString activePresentationName_;
    QString connectionTagNumber_;
    std::int32_t connectionType_ = 0;
    QString connectionDescription_;
    QString connectionFileString_;
    QString connectionSheet_;
    QString connectionRange_;
    bool connectionFirstRowFieldNames_ = false;
    QString connectionString_;
    QString recordsetSQL_;
    QString recordsetColumns_;
    double recordsetRefreshRate_ = 0;
    bool designMode_ = false;

    std::shared_ptr<ado::Connection> databaseConnection_;
    std::shared_ptr<ado::Recordset> dataRecordset_;
    std::shared_ptr<excel::Workbook> excelWorkbook_;
    QString excelWorksheet_; // name of the sheet found in excelWorkbook_
    std::unique_ptr<QFile> file_;
    QDateTime fileDate_;
    bool isOpen_ = false;
    float lastRequery_ = 0;
    bool reading_ = false; // a database open or read is waiting for the provider
    bool fileReadFailed_ = false; // the last read of the file failed: the next call tries again
    QDateTime connectionStarted_;
    QDateTime recordsetStarted_;
    int connectionTimeout_ = 15;
    int commandTimeout_ = 30;
};

} // namespace grenlow
