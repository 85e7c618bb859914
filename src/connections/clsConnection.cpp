#include "connections/clsConnection.h"

#include "connections/DoEvents.h"
#include "connections/ExcelTable.h"
#include "connections/TextTable.h"
#include "connections/modPaths.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Regional.h"
#include "platform/vb/Secrets.h"
#include "platform/vb/ScopeGuard.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/modDebug.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <cerrno>
#include <cmath>

namespace grenlow {

const QString clsConnection::RowNotAvailableText = QStringLiteral("[Row not available in current dataset]");
const QString clsConnection::EmptyText = QStringLiteral("[Empty]");

namespace {

const QString Source = QStringLiteral("clsConnection");

// Quiet tries before the last one whose failure counts, and the pause between them.
constexpr int QuietTries = 3;
constexpr unsigned long RetryPauseMs = 50;

void Trace(int level, const QString& message) { DebugLog(level, Source, message); }

QString Word(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// A caught error raised again under our number and template; the caught source stays. Own errors are
// wrapped too, so the caller sees which connection failed and, after the line break, why.
vb::VbError Wrap(const vb::VbError& caught, int number, const QString& messageTemplate, const QString& name)
{
    return vb::VbError(vb::OwnError(number), caught.Source(),
                       vb::FillTemplate(messageTemplate, name, caught.Description()));
}

vb::VbError FileError(const QFile& file, const QString& path)
{
    if (!QFileInfo::exists(path))
        return vb::VbError(vb::err::FileNotFound, Source, QStringLiteral("File not found: '%1'").arg(path));
    if (file.error() == QFileDevice::PermissionsError)
        return vb::VbError(vb::err::PermissionDenied, Source, QStringLiteral("Permission denied: '%1'").arg(path));
    return vb::VbError(vb::err::PathFileAccessError, Source,
                       QStringLiteral("Path/File access error: '%1' (%2)").arg(path, file.errorString()));
}

// A program that writes the file under a lock (fcntl or flock) is let finish: the open file takes a
// shared lock of each kind, held until it is closed, and a file locked for writing counts as busy. A
// file system without locks reads as unlocked.
bool LockedByWriter(int fd)
{
    struct flock range {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &range) != 0 && (errno == EAGAIN || errno == EACCES))
        return true;
    return ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// Refresh rates are written with the regional decimal sign; either sign reads back.
// A rate must be a number of milliseconds a timer can hold: NaN, infinity and larger values are refused.
double ParseRate(const QString& text)
{
    const QString t = text.trimmed();
    double value = 0;
    bool ok = false;
    if (t.count(u'.') + t.count(u',') <= 1)
        value = QLocale::c().toDouble(QString(t).replace(u',', u'.'), &ok);
    if (!ok)
        value = vb::CDbl(QVariant(t));
    if (!(std::fabs(value) <= std::numeric_limits<int>::max()))
        throw vb::VbError(vb::err::Overflow, QStringLiteral("clsConnection"),
                          QStringLiteral("The refresh rate \"%1\" is out of range.").arg(t));
    return value;
}

} // namespace

clsConnection::clsConnection() = default;

clsConnection::~clsConnection()
{
    vb::Steps s;
    s([&] {
        switch (connectionType_) {
        case TextFile: CloseFile(); break;
        case Database: CloseConnection(); break;
        case ExcelRange: CloseExcel(); break;
        default: break;
        }
    });
}

// ---- the tag value ------------------------------------------------------------------------------

QString clsConnection::TagString() const
{
    try {
        const QString tab = QStringLiteral("\t");
        auto flag = [](bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); };
        QString out = QString::number(connectionType_) + tab + connectionDescription_ + tab;
        switch (connectionType_) {
        case TextFile:
            out += connectionFileString_ + tab + flag(connectionFirstRowFieldNames_) + tab;
            break;
        case Database:
            out += connectionString_ + tab + recordsetSQL_ + tab + recordsetColumns_ + tab
                 + vb::CStr(QVariant(recordsetRefreshRate_)) + tab;
            break;
        case ExcelRange:
            out += connectionFileString_ + tab + connectionSheet_ + tab + flag(connectionFirstRowFieldNames_) + tab
                 + connectionRange_ + tab;
            break;
        default:
            break;
        }
        return out;
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        throw vb::VbError(vb::OwnError(2), QStringLiteral("Error retrieving connection tag."), e.Description());
    }
}

void clsConnection::SetTagString(const QString& value)
{
    const QStringList fields = value.split(u'\t');
    int index = 0;
    auto field = [&](int i) -> const QString& {
        index = i;
        if (i >= fields.size())
            throw vb::VbError(vb::err::SubscriptOutOfRange, Source,
                              QStringLiteral("the value ends before field %1").arg(i));
        return fields[i];
    };
    auto flag = [&](int i) { return vb::CBool(QVariant(field(i))); };
    try {
        connectionType_ = vb::CLng(QVariant(field(0).trimmed()));
        connectionDescription_ = field(1);
        switch (connectionType_) {
        case TextFile:
            connectionFileString_ = field(2);
            connectionFirstRowFieldNames_ = flag(3);
            break;
        case Database:
            connectionString_ = field(2);
            recordsetSQL_ = field(3);
            recordsetColumns_ = field(4);
            recordsetRefreshRate_ = ParseRate(field(5));
            break;
        case ExcelRange:
            connectionFileString_ = field(2);
            connectionSheet_ = field(3);
            connectionFirstRowFieldNames_ = flag(4);
            connectionRange_ = field(5);
            break;
        default:
            break;
        }
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        const QString which = connectionTagNumber_.isEmpty() ? QString() : QStringLiteral("connection %1, ").arg(connectionTagNumber_);
        throw vb::VbError(vb::OwnError(1), e.Source(),
                          QStringLiteral("Error setting connection tag. \r\n%1field %2: %3")
                              .arg(which).arg(index).arg(e.Description()));
    }
}

// ---- opening ------------------------------------------------------------------------------------

void clsConnection::OpenConnection()
{
    const auto self = weak_from_this().lock(); // alive across the host events run while waiting
    isOpen_ = false;
    const QString& base = activePresentationName_;
    try {
        switch (connectionType_) {
        case TextFile: OpenTextFileBody(base); break;
        case Database: OpenDatabaseBody(base); break;
        case ExcelRange: OpenExcelBody(base); break;
        default: break;
        }
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        switch (connectionType_) {
        case TextFile: throw Wrap(e, 3, QStringLiteral("Error while opening file %1. \r\n%2"), connectionDescription_);
        case Database: throw Wrap(e, 4, QStringLiteral("Error while opening database %1. \r\n%2"), connectionDescription_);
        default: throw Wrap(e, 26, QStringLiteral("Error while opening excel file %1. \r\n%2"), connectionDescription_);
        }
    }
    isOpen_ = true;
    Trace(2, QStringLiteral("Connection opened"));
}

void clsConnection::OpenTextFileBody(const QString& base)
{
    const QString path = LocalFilePath(ResolveDataPath(connectionFileString_, base));
    Trace(2, QStringLiteral("Open text connection ") + path);
    // Another program may be writing the file just now: a few quiet tries, then one that counts.
    for (int attempt = 0;; ++attempt) {
        CloseFile();
        // A pipe would block the open and the read, a device could never end: plain files only.
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            throw vb::VbError(vb::err::PathFileAccessError, Source,
                              QStringLiteral("Path/File access error: '%1' is not a plain file").arg(path));
        auto file = std::make_unique<QFile>(path);
        // Unbuffered: the read takes large chunks straight from the file, not through Qt's buffer.
        bool locked = false;
        if (file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            locked = LockedByWriter(file->handle());
            if (!locked) {
                file_ = std::move(file);
                fileDate_ = QFileInfo(path).lastModified();
                return;
            }
            file->close();
        }
        if (attempt >= QuietTries) {
            if (locked)
                throw vb::VbError(vb::err::PermissionDenied, Source,
                                  QStringLiteral("Permission denied: '%1' is locked by a program writing it").arg(path));
            throw FileError(*file, path);
        }
        QThread::msleep(RetryPauseMs);
    }
}

void clsConnection::OpenDatabaseBody(const QString& base)
{
    const QString resolved = ResolveDataPath(connectionString_, base);
    // Masked before anything else touches the string: resolving may put a folder in front of a
    // malformed one, after which its parts are no longer where masking looks for them.
    Trace(2, QStringLiteral("Open database connection ")
                 + vb::MaskConnectionString(ResolveDataPath(vb::MaskConnectionString(connectionString_), base)));
    CloseConnection();
    // Held locally as well: a host event run during the wait may drop our reference.
    auto connection = std::make_shared<ado::Connection>();
    databaseConnection_ = connection;
    connectionStarted_ = vb::Now();
    {
        vb::ScopedFlag busy(reading_);
        try {
            connection->Open(LocalConnectionString(resolved), DoEventsPump());
        } catch (...) {
            connectionTimeout_ = connection->ConnectionTimeout();
            throw;
        }
    }
    // The string may set its own time-outs; Open has read them.
    connectionTimeout_ = connection->ConnectionTimeout();
    commandTimeout_ = connection->CommandTimeout();
}

void clsConnection::OpenExcelBody(const QString& base)
{
    const QString path = LocalFilePath(ResolveDataPath(connectionFileString_, base));
    Trace(2, QStringLiteral("Open excel connection ") + path);
    CloseExcel();
    const int first = ExcelStatus(true, false);
    const int second = ExcelStatus(true, false);
    if (first != 2 && second != 3)
        return; // no workbook service: the read fails and says so

    auto tryOpen = [&]() {
        const auto excel = ExcelInstance();
        if (!excel)
            throw vb::VbError(vb::err::CannotCreateObject, Source,
                              QStringLiteral("The workbook reader could not be started."));
        excelWorkbook_ = excel->OpenWorkbook(path);
        if (!excelWorkbook_->HasWorksheet(connectionSheet_))
            throw vb::VbError(vb::err::SubscriptOutOfRange, Source,
                              QStringLiteral("The workbook '%1' has no worksheet '%2'.").arg(path, connectionSheet_));
        excelWorksheet_ = connectionSheet_;
        fileDate_ = QFileInfo(path).lastModified();
    };
    vb::Steps quiet;
    for (int attempt = 0; attempt < QuietTries; ++attempt) {
        if (quiet([&] { tryOpen(); }))
            return;
        // A workbook without the sheet will not grow one: go straight to the last try.
        if (excelWorkbook_)
            break;
        QThread::msleep(RetryPauseMs);
    }
    tryOpen();
}

// ---- reading ------------------------------------------------------------------------------------

void clsConnection::OpenRecordset()
{
    const auto self = weak_from_this().lock(); // alive across the host events run while waiting
    try {
        switch (connectionType_) {
        case TextFile: OpenDataFile(); break;
        case Database: ReadDatabase(); break;
        case ExcelRange: OpenExcelFile(); break;
        default: break;
        }
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        isOpen_ = false;
        throw Wrap(e, 6, QStringLiteral("Error while reading database %1. \r\n%2"), connectionDescription_);
    }
}

void clsConnection::OpenDataFile()
{
    if (!isOpen_)
        return;
    // The limits are checked outside the skipped statements: a source too large is an error, not an
    // old table kept without a word.
    auto tooLarge = [&](const QString& name) {
        CloseFile();
        return vb::VbError(vb::err::OutOfMemory, Source,
                           QStringLiteral("The file '%1' holds more than the %2 bytes a text source may hold.")
                               .arg(name)
                               .arg(MaxTextFileSize));
    };
    if (file_ && file_->size() > MaxTextFileSize)
        throw tooLarge(file_->fileName());
    vb::Steps s;
    std::unique_ptr<TextTableBuilder> table;
    QString name;
    bool overLimit = false;
    const bool read = s([&] {
        if (!file_)
            throw vb::VbError(vb::err::BadFileNameOrNumber, Source, QStringLiteral("Bad file name or number"));
        name = file_->fileName();
        // Decoded and split chunk by chunk, no further than the limit whatever the file grew to
        // meanwhile. A file found to be mostly stray bytes is read again as Windows-1252. The file
        // is read, not mapped: one that another program truncates meanwhile reads short, no fault.
        const std::unique_ptr<char[]> chunk(new char[TextReadChunk]);
        for (const bool windows1252 : {false, true}) {
            if (windows1252 && !file_->seek(0))
                throw vb::VbError(vb::err::InputPastEndOfFile, Source, file_->errorString());
            TextDecoder decoder(windows1252);
            table.reset();
            table = std::make_unique<TextTableBuilder>(connectionFirstRowFieldNames_);
            table->Reserve(qsizetype(std::min(file_->size(), MaxTextFileSize)));
            qint64 total = 0;
            for (qint64 n; (n = file_->read(chunk.get(), TextReadChunk)) > 0;) {
                total += n;
                if (total > MaxTextFileSize) {
                    overLimit = true;
                    return;
                }
                decoder.DecodeInto(QByteArrayView(chunk.get(), qsizetype(n)), false, *table);
            }
            if (file_->error() != QFileDevice::NoError)
                throw vb::VbError(vb::err::InputPastEndOfFile, Source, file_->errorString());
            decoder.DecodeInto({}, true, *table);
            if (!decoder.MostlyStray())
                break;
        }
    });
    CloseFile();
    if (!read)
        return;
    if (overLimit)
        throw tooLarge(name);
    s([&] {
        Trace(2, connectionFirstRowFieldNames_ ? QStringLiteral("TEMP Firstrowfieldnames")
                                               : QStringLiteral("TEMP FirstRow no fieldnames"));
    });
    dataRecordset_ = table->Finish();
}

void clsConnection::OpenExcelFile()
{
    if (!isOpen_)
        return;
    try {
        Trace(2, QStringLiteral("OpenExcelFile"));
        if (!excelWorkbook_)
            throw vb::VbError(vb::err::ObjectVariableNotSet, Source,
                              QStringLiteral("No workbook is open: the workbook reader is not available."));
        const auto cells = excelWorkbook_->Range(excelWorksheet_, connectionRange_);
        Trace(2, QStringLiteral("Populate rs"));
        auto records = ReadExcelTable(cells, connectionFirstRowFieldNames_);
        Trace(2, QStringLiteral("recordcount: %1").arg(records->RecordCount()));
        Trace(2, QStringLiteral("Closing excel"));
        CloseExcel();
        dataRecordset_ = std::move(records);
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        const QString message = vb::FillTemplate(QStringLiteral("Error while reading excel file %1. \r\n%2"),
                                                 connectionDescription_, e.Description());
        vb::Steps s;
        s([&] { Trace(3, QStringLiteral("eh openexcelfile: ") + message); });
        s([&] { CloseExcel(); });
        throw vb::VbError(vb::OwnError(27), e.Source(), message);
    }
}

void clsConnection::ReadDatabase()
{
    const auto connection = databaseConnection_;
    if (!connection || !connection->IsOpen())
        return;
    recordsetStarted_ = vb::Now();
    vb::ScopedFlag busy(reading_);
    // A statement runs as it is; any other text names a table or view (the data layer quotes it).
    dataRecordset_ = connection->OpenRecordset(recordsetSQL_, DoEventsPump());
}

// ---- closing ------------------------------------------------------------------------------------

void clsConnection::CloseFile()
{
    vb::Steps s;
    s([&] {
        if (file_)
            file_->close();
    });
    file_.reset();
}

void clsConnection::CloseExcel()
{
    // The workbook is only read; dropping it writes nothing.
    excelWorkbook_.reset();
    excelWorksheet_.clear();
}

void clsConnection::CloseConnection()
{
    vb::Steps s;
    const auto connection = std::move(databaseConnection_);
    databaseConnection_.reset();
    if (connection)
        s([&] {
            if (connection->IsOpen())
                connection->Close();
        });
}

void clsConnection::CloseRecordset() { dataRecordset_.reset(); }

// ---- reading again ------------------------------------------------------------------------------

bool clsConnection::DatabaseDue() const
{
    if (designMode_)
        return false;
    const float elapsedMs = static_cast<float>(std::fabs(vb::Timer() - lastRequery_) * 1000.0);
    // The runtime asks at its timer's ticks, which come a little late now and then: a tick at the
    // refresh rate after a late one must still find the read due (a twentieth of the rate early), or
    // the data would be read at twice the rate.
    return static_cast<float>(recordsetRefreshRate_) * 0.95f < elapsedMs;
}

bool clsConnection::Requery(bool forced)
{
    const auto self = weak_from_this().lock(); // alive across the host events run while waiting
    Trace(2, QStringLiteral("Requery ") + connectionTagNumber_);
    Trace(1, QStringLiteral("Forced:") + Word(forced));
    if (reading_) {
        // Reached from a host event while this connection's read is still waiting: let that one finish.
        Trace(2, QStringLiteral("Requery skipped: a read is running"));
        return false;
    }
    switch (connectionType_) {
    case TextFile:
    case ExcelRange: {
        try {
            const QString path = LocalFilePath(ResolveDataPath(connectionFileString_, activePresentationName_));
            const QFileInfo info(path);
            if (!info.exists())
                throw vb::VbError(vb::err::FileNotFound, Source, QStringLiteral("File not found: '%1'").arg(path));
            const QDateTime modified = info.lastModified();
            if (modified == fileDate_ && !forced && !fileReadFailed_)
                return false;
            OpenConnection();
            if (connectionType_ == TextFile)
                OpenDataFile();
            else
                OpenExcelFile();
            fileDate_ = modified;
            fileReadFailed_ = false;
        } catch (...) {
            const vb::VbError e = vb::CurrentError();
            // Until a read succeeds, the next call tries again whatever the file's time.
            fileReadFailed_ = true;
            if (connectionType_ == TextFile)
                throw Wrap(e, 7, QStringLiteral("Error requerying file %1. \r\n%2"), connectionDescription_);
            const vb::VbError wrapped = Wrap(e, 28, QStringLiteral("Error requerying excel file %1. \r\n%2"),
                                             connectionDescription_);
            // Start the workbook service afresh and try once more; that try's own failure is not reported.
            vb::Steps s;
            s([&] { CloseExcel(); });
            s([&] { ExcelStatus(false, true); });
            s([&] { ExcelStatus(true, false); });
            s([&] { OpenRecordset(); });
            throw wrapped;
        }
        break;
    }
    case Database: {
        if (!DatabaseDue() && !forced)
            return false;
        lastRequery_ = static_cast<float>(vb::Timer());
        try {
            // As OpenConnection, except that the records held stay answerable while the database is
            // reached again: lookups run by host events meanwhile see the last complete read.
            try {
                OpenDatabaseBody(activePresentationName_);
            } catch (...) {
                isOpen_ = false;
                throw;
            }
            isOpen_ = true;
            Trace(2, QStringLiteral("Connection opened"));
            ReadDatabase();
            CloseConnection();
        } catch (...) {
            const vb::VbError e = vb::CurrentError();
            vb::Steps s;
            s([&] { CloseConnection(); });
            throw Wrap(e, 8, QStringLiteral("Error requerying database %1. \r\n%2"), connectionDescription_);
        }
        return true;
    }
    default:
        return false;
    }
    return true;
}

// ---- values -------------------------------------------------------------------------------------

QString clsConnection::GetValueDatabase(double row, const QString& column, DisplayType dispType,
                                        bool includeWarnings, bool* eof)
{
    QString result;
    if (!isOpen_)
        return result;
    try {
        // A lookup reached while a read waits answers from the records of the last complete read.
        const auto records = dataRecordset_;
        if (!records)
            throw vb::VbError(vb::err::ObjectVariableNotSet, Source,
                              QStringLiteral("The connection holds no records."));
        if (eof)
            *eof = true;
        const bool warnings = designMode_ && includeWarnings;
        switch (dispType) {
        case DisplayType::Value: {
            result = warnings ? RowNotAvailableText : QString();
            if (row > 0 && row <= records->RecordCount()) {
                const int record = vb::CLng(QVariant(row - 1));
                const int field = records->FieldIndex(column);
                if (field < 0)
                    throw vb::VbError(vb::err::ItemNotFound, QStringLiteral("ADODB.Fields"),
                                      QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                     "requested name or ordinal: '%1'.")
                                          .arg(column));
                const QVariant& value = records->Value(record, field);
                if (value.isNull())
                    result = warnings ? EmptyText : QString();
                else
                    result = vb::CStr(value);
                if (eof && !result.isEmpty())
                    *eof = false;
            }
            break;
        }
        case DisplayType::Connection: result = connectionDescription_; break;
        case DisplayType::Column: result = column; break;
        case DisplayType::Index: result = vb::CStr(QVariant(row)); break;
        case DisplayType::ColumnIndex: result = column + u' ' + vb::CStr(QVariant(row)); break;
        case DisplayType::ConnectionColumn: result = connectionDescription_ + u' ' + column; break;
        default: break;
        }
        return result;
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        if (e.IsOwn())
            throw e;
        QString rowText;
        vb::Steps s;
        s([&] { rowText = vb::CStr(QVariant(row)); });
        throw vb::VbError(vb::OwnError(17), e.Source(),
                          vb::FillTemplate(QStringLiteral("Error while retrieving value of column %1 of row %2.\r\n%3"),
                                           column, rowText, e.Description()));
    }
}

QString clsConnection::GetValueObject(double row, const QString& column, const QString& folder,
                                      const QString& extension, DisplayType dispType, bool includeWarnings,
                                      bool* eof)
{
    // Not open: nothing to make a file name of (and the caller's eof stays as it was).
    if (!isOpen_)
        return QString();
    bool localEof = eof ? *eof : false;
    QString value = GetValueDatabase(row, column, dispType, includeWarnings, &localEof);
    if (eof)
        *eof = localEof;
    if (localEof)
        return QString();
    if (dispType == DisplayType::Value && value != RowNotAvailableText && value != EmptyText) {
        if (!folder.isEmpty()) {
            const QString trimmed = folder.trimmed();
            if (trimmed.endsWith(u'\\') || trimmed.endsWith(u'/')) {
                value = folder + value;
            } else {
                // A folder written with "/" only is joined with "/"; otherwise with "\".
                const QChar sep = (folder.contains(u'/') && !folder.contains(u'\\')) ? u'/' : u'\\';
                value = folder + sep + value;
            }
        }
        if (!extension.isEmpty())
            value += u'.' + extension;
    }
    return value;
}

QStringList clsConnection::Columns() const
{
    QStringList names;
    if (!dataRecordset_)
        return names;
    names.append(QString());
    names.append(dataRecordset_->FieldNames());
    return names;
}

double clsConnection::RecordCount() const
{
    return (isOpen_ && dataRecordset_) ? dataRecordset_->RecordCount() : 0.0;
}

double clsConnection::ColumnCount() const
{
    return (isOpen_ && dataRecordset_) ? dataRecordset_->FieldCount() : 0.0;
}

// ---- readiness ----------------------------------------------------------------------------------

bool clsConnection::ConnectionReady() const
{
    switch (connectionType_) {
    case TextFile:
    case ExcelRange: return isOpen_;
    case Database: return !databaseConnection_ || databaseConnection_->IsOpen();
    default: return false;
    }
}

bool clsConnection::RecordsetReady() const
{
    if (connectionType_ < TextFile || connectionType_ > ExcelRange)
        return false;
    return isOpen_ && dataRecordset_ != nullptr;
}

bool clsConnection::ConnectionTimedOut() const
{
    return TimedOut(ConnectionReady(), connectionStarted_, connectionTimeout_);
}

bool clsConnection::RecordsetTimedOut() const { return TimedOut(RecordsetReady(), recordsetStarted_, commandTimeout_); }

bool clsConnection::TimedOut(bool ready, const QDateTime& started, int timeout) const
{
    switch (connectionType_) {
    case TextFile:
    case ExcelRange: return !isOpen_;
    case Database:
        return !ready && started.isValid() && started.addSecs(timeout) < vb::Now();
    default: return false;
    }
}

} // namespace grenlow
