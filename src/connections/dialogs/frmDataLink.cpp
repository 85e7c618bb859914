/*
 * Converts connection strings to and from four kinds: SQLite file, ODBC data source, PostgreSQL
 * server, or other. ParseDataLink sorts a string into a kind and reads each box from a list of
 * synonym keys. BuildDataLink writes the boxes back into the original string when it is of the
 * same kind, keeping its other keys and the key spellings it used. frmDataLink shows one page per
 * kind in a stacked widget chosen by radio buttons. The raw page shows passwords masked and
 * restores them from rawReal_ when it is read. Switching to or from that page carries its content
 * across.
 */
#include "connections/dialogs/frmDataLink.h"

#include "connections/dialogs/ConnectionStringText.h"
#include "connections/dialogs/OdbcDataSources.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/DriverMap.h"
#include "platform/vb/Steps.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace grenlow {

namespace {

// The keys each box stands for; the first is the one written into a new string.
const QStringList SQLiteFileKeys{QStringLiteral("Data Source"), QStringLiteral("DataSource"), QStringLiteral("Database")};
const QStringList DsnKeys{QStringLiteral("DSN")};
// Under an MSDASQL provider, "Data Source" also names the DSN. The same key is a file for SQLite
// and a host for PostgreSQL; the kind decides which list applies.
const QStringList MsdasqlDsnKeys{QStringLiteral("DSN"), QStringLiteral("Data Source")};
const QStringList OdbcUserKeys{QStringLiteral("UID"), QStringLiteral("User ID")};
const QStringList OdbcPasswordKeys{QStringLiteral("PWD"), QStringLiteral("Password")};
const QStringList HostKeys{QStringLiteral("Host"), QStringLiteral("Server"), QStringLiteral("Data Source")};
const QStringList PortKeys{QStringLiteral("Port")};
const QStringList DatabaseKeys{QStringLiteral("Database"), QStringLiteral("Initial Catalog"), QStringLiteral("Location")};
const QStringList UserKeys{QStringLiteral("User ID"), QStringLiteral("UID"), QStringLiteral("User"), QStringLiteral("Username")};
const QStringList PasswordKeys{QStringLiteral("Password"), QStringLiteral("PWD")};

bool StartsWithCi(const QString& text, const char* prefix)
{
    // Case-insensitive prefix match, so "sqlite" matches as well as "SQLite".
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// The data layer decides which files are SQLite databases; the dialog agrees with it.
bool NamesSQLiteFile(const QString& path) { return ado::NamesSqliteFile(path); }

// Driver or FILEDSN keys keep a string off the ODBC page, which only has a data source box; such
// strings end up as Other.
bool HasOdbcDriverKeys(const ado::ConnectionString& cs)
{
    return cs.Has(QStringLiteral("Driver")) || cs.Has(QStringLiteral("FILEDSN"));
}

bool IsMsdasql(const ado::ConnectionString& cs)
{
    return StartsWithCi(cs.Value(QStringLiteral("Provider")).trimmed(), "MSDASQL");
}

// Writes a box's value under the key the string already uses for it (else the first key); an
// empty value removes the key.
void Put(ado::ConnectionString& cs, const QStringList& keys, const QString& value)
{
    // The first key in list order that the string holds is used. Example: with HostKeys and a
    // string holding Server=x, the new host is written under Server.
    QString present;
    for (const QString& k : keys) {
        if (cs.Has(k)) {
            present = k;
            break;
        }
    }
    // Every synonym is removed, not just the one present, so no stale copy of the value remains.
    if (value.isEmpty()) {
        for (const QString& k : keys)
            cs.Remove(k);
        return;
    }
    cs.Set(present.isEmpty() ? keys.first() : present, value);
}

// The provider comes first in a string we write.
ado::ConnectionString WithProvider(const ado::ConnectionString& cs, const QString& provider)
{
    // A string that already has a provider is returned unchanged, whatever that provider is.
    if (cs.Has(QStringLiteral("Provider")))
        return cs;
    // Otherwise a new string is made with Provider first, followed by the old pairs in their
    // order.
    ado::ConnectionString out;
    out.Set(QStringLiteral("Provider"), provider);
    for (const auto& p : cs.Pairs())
        out.Set(p.key, p.value);
    return out;
}

// Lays out a page of the dialog as captioned boxes, one row a box.
void AddFormRows(QWidget* page, std::initializer_list<std::pair<const char*, QWidget*>> rows)
{
    auto* form = new QFormLayout(page);
    for (const auto& [caption, box] : rows)
        form->addRow(QString::fromUtf8(caption), box);
}

} // namespace

DataLinkFields ParseDataLink(const QString& connectionString)
{
    DataLinkFields f;
    // A blank string gives default-constructed fields with no raw text.
    if (connectionString.trimmed().isEmpty())
        return f;
    f.raw = connectionString;
    ado::ConnectionString cs;
    vb::Steps s;
    // When Parse does not succeed, the whole string is kept as Other with its raw text.
    if (!s([&] { cs = ado::ConnectionString::Parse(connectionString); })) {
        f.kind = DataLinkKind::Other;
        return f;
    }
    const QString provider = cs.Value(QStringLiteral("Provider")).trimmed();
    const bool odbcKeys = cs.Has(QStringLiteral("DSN")) || HasOdbcDriverKeys(cs);
    // SQLite when the provider says so, or when there is no provider, no ODBC keys, and the first
    // file key names a file the data layer counts as SQLite. This branch is tested first, so a
    // SQLite provider wins over a DSN key.
    if (StartsWithCi(provider, "SQLite")
        || (provider.isEmpty() && !odbcKeys && NamesSQLiteFile(cs.FirstOf(SQLiteFileKeys)))) {
        f.kind = DataLinkKind::SQLite;
        f.file = cs.FirstOf(SQLiteFileKeys);
    } else if ((provider.isEmpty() && cs.Has(QStringLiteral("DSN")) && !HasOdbcDriverKeys(cs))
               || (IsMsdasql(cs) && !HasOdbcDriverKeys(cs))) {
        f.kind = DataLinkKind::Odbc;
        f.dataSource = cs.FirstOf(IsMsdasql(cs) ? MsdasqlDsnKeys : DsnKeys);
        f.user = cs.FirstOf(OdbcUserKeys);
        f.password = cs.FirstOf(OdbcPasswordKeys);
    } else if (StartsWithCi(provider, "PostgreSQL")) {
        f.kind = DataLinkKind::PostgreSQL;
        f.host = cs.FirstOf(HostKeys);
        f.port = cs.FirstOf(PortKeys);
        f.database = cs.FirstOf(DatabaseKeys);
        f.user = cs.FirstOf(UserKeys);
        f.password = cs.FirstOf(PasswordKeys);
    } else {
        // Any other provider, or an unparsed mix of keys, is shown only as raw text.
        f.kind = DataLinkKind::Other;
    }
    return f;
}

QString BuildDataLink(const DataLinkFields& fields, const QString& original)
{
    if (fields.kind == DataLinkKind::Other)
        return fields.raw;
    ado::ConnectionString cs;
    // The original string is reused only when it parses to the same kind. Otherwise the new string
    // starts empty, so keys from another kind are not carried over.
    if (!original.trimmed().isEmpty() && ParseDataLink(original).kind == fields.kind) {
        vb::Steps s;
        // If the second parse does not succeed, the string starts empty.
        if (!s([&] { cs = ado::ConnectionString::Parse(original); }))
            cs = ado::ConnectionString();
    }
    switch (fields.kind) {
    case DataLinkKind::SQLite:
        // WithProvider runs before the Puts, so Provider leads the string.
        cs = WithProvider(cs, QStringLiteral("SQLite"));
        Put(cs, SQLiteFileKeys, fields.file);
        break;
    case DataLinkKind::Odbc:
        // No provider is added for ODBC. On a new string, IsMsdasql is false, so the DSN goes
        // under "DSN".
        Put(cs, IsMsdasql(cs) ? MsdasqlDsnKeys : DsnKeys, fields.dataSource);
        Put(cs, OdbcUserKeys, fields.user);
        Put(cs, OdbcPasswordKeys, fields.password);
        break;
    case DataLinkKind::PostgreSQL:
        cs = WithProvider(cs, QStringLiteral("PostgreSQL"));
        Put(cs, HostKeys, fields.host);
        Put(cs, PortKeys, fields.port);
        Put(cs, DatabaseKeys, fields.database);
        Put(cs, UserKeys, fields.user);
        Put(cs, PasswordKeys, fields.password);
        break;
    case DataLinkKind::Other:
        break;
    }
    return cs.Build();
}

frmDataLink::frmDataLink(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataLink"));
    setWindowTitle(QStringLiteral("Connection string"));

    optSQLite_ = Named(new QRadioButton(QStringLiteral("SQLite database file"), this), "optSQLite");
    optOdbc_ = Named(new QRadioButton(QStringLiteral("ODBC data source"), this), "optOdbc");
    optPostgreSQL_ = Named(new QRadioButton(QStringLiteral("PostgreSQL server"), this), "optPostgreSQL");
    optOther_ = Named(new QRadioButton(QStringLiteral("Other connection string"), this), "optOther");
    stkPages_ = Named(new QStackedWidget(this), "stkPages");

    // Pages are added in the order SQLite, ODBC, PostgreSQL, Other. SelectKind indexes them by
    // DataLinkKind, so the two orders must agree.
    auto* sqlitePage = new QWidget(stkPages_);
    txtSQLiteFile_ = Named(new QLineEdit(sqlitePage), "txtSQLiteFile");
    cmdBrowseSQLite_ = Named(new QPushButton(QStringLiteral("Browse..."), sqlitePage), "cmdBrowseSQLite");
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtSQLiteFile_);
    fileRow->addWidget(cmdBrowseSQLite_);
    auto* sqliteForm = new QFormLayout(sqlitePage);
    sqliteForm->addRow(QStringLiteral("File:"), fileRow);

    auto* odbcPage = new QWidget(stkPages_);
    cmbDataSource_ = Named(new QComboBox(odbcPage), "cmbDataSource");
    // Editable, so a DSN that is not listed can be typed. NoInsert keeps typed text out of the
    // list.
    cmbDataSource_->setEditable(true);
    cmbDataSource_->setInsertPolicy(QComboBox::NoInsert);
    txtOdbcUser_ = Named(new QLineEdit(odbcPage), "txtOdbcUser");
    txtOdbcPassword_ = Named(new QLineEdit(odbcPage), "txtOdbcPassword");
    txtOdbcPassword_->setEchoMode(QLineEdit::Password);
    AddFormRows(odbcPage,
                {{"Data source:", cmbDataSource_}, {"User name:", txtOdbcUser_}, {"Password:", txtOdbcPassword_}});

    auto* pgPage = new QWidget(stkPages_);
    txtHost_ = Named(new QLineEdit(pgPage), "txtHost");
    txtPort_ = Named(new QLineEdit(pgPage), "txtPort");
    txtDatabase_ = Named(new QLineEdit(pgPage), "txtDatabase");
    txtUser_ = Named(new QLineEdit(pgPage), "txtUser");
    txtPassword_ = Named(new QLineEdit(pgPage), "txtPassword");
    txtPassword_->setEchoMode(QLineEdit::Password);
    AddFormRows(pgPage, {{"Server:", txtHost_},
                         {"Port:", txtPort_},
                         {"Database:", txtDatabase_},
                         {"User name:", txtUser_},
                         {"Password:", txtPassword_}});

    auto* otherPage = new QWidget(stkPages_);
    txtConnectionString_ = MultiLineBox(otherPage, "txtConnectionString");
    AddFormRows(otherPage, {{"Connection string:", txtConnectionString_}});

    stkPages_->addWidget(sqlitePage);
    stkPages_->addWidget(odbcPage);
    stkPages_->addWidget(pgPage);
    stkPages_->addWidget(otherPage);

    cmdOK_ = Named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK_->setDefault(true);
    cmdCancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");

    auto* kinds = new QVBoxLayout;
    for (auto* opt : {optSQLite_, optOdbc_, optPostgreSQL_, optOther_})
        kinds->addWidget(opt);
    auto* buttons = RightAlignedRow({cmdOK_, cmdCancel_});
    auto* all = new QVBoxLayout(this);
    all->addLayout(kinds);
    all->addWidget(stkPages_);
    all->addLayout(buttons);
    setMinimumWidth(460);

    connect(optSQLite_, &QRadioButton::clicked, this, [this] { KindClicked(DataLinkKind::SQLite); });
    connect(optOdbc_, &QRadioButton::clicked, this, [this] { KindClicked(DataLinkKind::Odbc); });
    connect(optPostgreSQL_, &QRadioButton::clicked, this, [this] { KindClicked(DataLinkKind::PostgreSQL); });
    connect(optOther_, &QRadioButton::clicked, this, [this] { KindClicked(DataLinkKind::Other); });
    connect(cmdBrowseSQLite_, &QPushButton::clicked, this, [this] { cmdBrowseSQLite_Click(); });
    // OK and Cancel are plain accept and reject here; this dialog is not a CancellableDialog.
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Only each page's required field re-checks OK, matching what EnableOK reads.
    for (auto* box : {txtSQLiteFile_, txtHost_})
        connect(box, &QLineEdit::textChanged, this, [this] { EnableOK(); });
    connect(cmbDataSource_, &QComboBox::editTextChanged, this, [this] { EnableOK(); });
    connect(txtConnectionString_, &QPlainTextEdit::textChanged, this, [this] { EnableOK(); });

    vb::Steps s;
    // If listing the DSNs does not complete, the list stays empty and the box can still be typed
    // in.
    s([&] { SetDataSourceNames(OdbcDataSourceNames()); });
    // Puts the dialog into the state of a blank string: default fields, kind and page.
    SetConnectionString(QString());
}

void frmDataLink::SetDataSourceNames(const QStringList& names)
{
    // clear() would wipe the edit text, so the typed text is kept and put back afterwards.
    const QString current = cmbDataSource_->currentText();
    cmbDataSource_->clear();
    cmbDataSource_->addItems(names);
    cmbDataSource_->setEditText(current);
}

void frmDataLink::SetConnectionString(const QString& connectionString)
{
    // Kept so that ConnectionString can preserve the original's other keys and key spellings.
    original_ = connectionString;
    const DataLinkFields fields = ParseDataLink(connectionString);
    ShowFields(fields);
    // The raw box always starts with the string itself, passwords hidden.
    rawReal_ = connectionString;
    // The real string stays in rawReal_, so Fields can put the masked passwords back.
    txtConnectionString_->setPlainText(MaskedConnectionString(connectionString));
    SelectKind(fields.kind);
}

QString frmDataLink::ConnectionString() const
{
    // Rebuilt on every call from the page that is shown.
    return BuildDataLink(Fields(), original_);
}

DataLinkKind frmDataLink::Kind() const
{
    return shownKind_;
}

DataLinkFields frmDataLink::Fields() const
{
    DataLinkFields f;
    f.kind = shownKind_;
    switch (shownKind_) {
    case DataLinkKind::SQLite:
        // Boxes are trimmed; user and password are taken as typed, untrimmed.
        f.file = txtSQLiteFile_->text().trimmed();
        break;
    case DataLinkKind::Odbc:
        f.dataSource = cmbDataSource_->currentText().trimmed();
        f.user = txtOdbcUser_->text();
        f.password = txtOdbcPassword_->text();
        break;
    case DataLinkKind::PostgreSQL:
        f.host = txtHost_->text().trimmed();
        f.port = txtPort_->text().trimmed();
        f.database = txtDatabase_->text().trimmed();
        f.user = txtUser_->text();
        f.password = txtPassword_->text();
        break;
    case DataLinkKind::Other:
        // The passwords masked in the box are put back using rawReal_ before the text is trimmed.
        f.raw = RestoreMaskedPasswords(txtConnectionString_->toPlainText(), rawReal_).trimmed();
        break;
    }
    return f;
}

void frmDataLink::ShowFields(const DataLinkFields& fields)
{
    // Only the given kind's page is filled; the other pages keep their earlier text. The raw box
    // is set separately by SetConnectionString and KindClicked.
    switch (fields.kind) {
    case DataLinkKind::SQLite:
        txtSQLiteFile_->setText(fields.file);
        break;
    case DataLinkKind::Odbc:
        cmbDataSource_->setEditText(fields.dataSource);
        txtOdbcUser_->setText(fields.user);
        txtOdbcPassword_->setText(fields.password);
        break;
    case DataLinkKind::PostgreSQL:
        txtHost_->setText(fields.host);
        txtPort_->setText(fields.port);
        txtDatabase_->setText(fields.database);
        txtUser_->setText(fields.user);
        txtPassword_->setText(fields.password);
        break;
    case DataLinkKind::Other:
        break;
    }
}

void frmDataLink::SelectKind(DataLinkKind kind)
{
    shownKind_ = kind;
    QRadioButton* opts[] = {optSQLite_, optOdbc_, optPostgreSQL_, optOther_};
    // Indexes by the enum value, so DataLinkKind must run SQLite, Odbc, PostgreSQL, Other as 0 to
    // 3, the order of these buttons and of the pages.
    opts[static_cast<int>(kind)]->setChecked(true);
    stkPages_->setCurrentIndex(static_cast<int>(kind));
    // The required field changes with the page, so OK is re-checked.
    EnableOK();
}

void frmDataLink::KindClicked(DataLinkKind kind)
{
    // Clicking the kind already shown does nothing, so the raw box is not overwritten.
    if (kind == shownKind_)
        return;
    if (kind == DataLinkKind::Other) {
        // The raw box takes over what the boxes make so far.
        rawReal_ = ConnectionString();
        txtConnectionString_->setPlainText(MaskedConnectionString(rawReal_));
    } else if (shownKind_ == DataLinkKind::Other) {
        // A typed string of the chosen kind fills its boxes.
        const QString raw = Fields().raw;
        const DataLinkFields parsed = ParseDataLink(raw);
        // Only a string that parses as the chosen kind fills its page; otherwise the page keeps
        // its earlier content. original_ takes the typed string, so its extra keys survive.
        // Example: "Provider=PostgreSQL;Host=h;Timeout=5" puts "h" in the server box and keeps
        // Timeout.
        if (parsed.kind == kind) {
            original_ = raw;
            ShowFields(parsed);
        }
    }
    SelectKind(kind);
}

void frmDataLink::EnableOK()
{
    // Each kind needs its one field filled in.
    const QString required = [this] {
        switch (shownKind_) {
        case DataLinkKind::SQLite: return txtSQLiteFile_->text();
        case DataLinkKind::Odbc: return cmbDataSource_->currentText();
        case DataLinkKind::PostgreSQL: return txtHost_->text();
        case DataLinkKind::Other: return txtConnectionString_->toPlainText();
        }
        // Reached only for a value outside the four kinds; the empty text disables OK.
        return QString();
    }();
    cmdOK_->setEnabled(!required.trimmed().isEmpty());
}

void frmDataLink::cmdBrowseSQLite_Click()
{
    vb::Steps s;
    s([&] {
        // Uses the same precedence as FileConnectionDialog: the dialog's own chooser first, then
        // the process-wide default.
        const FileChooser choose = chooser_ ? chooser_ : DefaultFileChooser();
        const QString chosen = choose(this, FileRequest{QStringLiteral("Open SQLite database"), QStringLiteral("db"),
                                                        ado::SqliteFileFilter(),
                                                        txtSQLiteFile_->text()});
        // An empty result means cancelled, so the box keeps its text.
        if (!chosen.isEmpty())
            txtSQLiteFile_->setText(chosen);
    });
}

} // namespace grenlow
