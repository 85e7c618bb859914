/*
 * Builds and drives the database connection dialog. The author's connection string is resolved
 * against the presentation's path and opened through ado::Connection to fill the data object list
 * with its tables and views, while the box shows the string masked, one property per line. Edits
 * made in the box (on leaving it) or through the data links prompt re-read the list only when the
 * resolved string changes, compared without regard to case. The source is either a listed object
 * or a statement. EnableOK gates OK on a name, a string, a rate of at least one and a source, and
 * cmdClose_Click opens the source once more before accepting. dialogConnectionString_ holds the
 * resolved string read last, and shownConnectionString_ holds the real string behind the mask.
 */
#include "connections/dialogs/frmDatabaseConnection.h"

#include "connections/dialogs/ConnectionStringText.h"
#include "connections/dialogs/DialogSupport.h"
#include "connections/dialogs/UpDownControl.h"
#include "connections/modPaths.h"
#include "platform/ado/Connection.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Regional.h"
#include "platform/vb/Secrets.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace grenlow {

namespace {

// %1 is meant for the database and %2 for the error description; ShowOpeningError fills it through
// vb::FillTemplate.
const QString OpeningErrorTemplate = QStringLiteral("Error while opening database %1. \r\n%2");

// The number in the refresh-rate box, read in the user's regional format: the thousands separator
// may group the whole part in threes ("5,000", or "5.000" where the comma is the decimal sign).
std::optional<double> RateNumber(const QString& text)
{
    QString t = text.trimmed();
    const QString group = vb::Regional::Locale().groupSeparator();
    // Grouping is checked only when the locale has a separator distinct from the decimal sign and
    // the text uses it. With "," grouping and "." decimals, "5,000.5" matches and becomes
    // "5000.5", while "50,00" fails because each group after the first needs three digits, and so
    // gives no number instead of being read some other way.
    if (!group.isEmpty() && group != vb::Regional::DecimalSeparator() && t.contains(group)) {
        const QRegularExpression grouped(QStringLiteral("^[+-]?[0-9]{1,3}(?:%1[0-9]{3})+(?:%2[0-9]*)?$")
                                             .arg(QRegularExpression::escape(group),
                                                  QRegularExpression::escape(vb::Regional::DecimalSeparator())));
        if (!grouped.match(t).hasMatch())
            return std::nullopt;
        t.remove(group);
    }
    // What is left is tested and converted by the vb helpers, so the decimal sign is read as they
    // read it; text they reject gives no value.
    const QVariant value(t);
    if (!vb::IsNumeric(value))
        return std::nullopt;
    return vb::CDbl(value);
}

} // namespace

frmDatabaseConnection::frmDatabaseConnection(QWidget* parent) : ConnectionDialog(parent)
{
    setObjectName(QStringLiteral("frmDatabaseConnection"));
    setWindowTitle(QStringLiteral("Database connection"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    // The box and the up-down both start at 5000. The up-down is buddied to the box, and its range
    // of 1 to 60000 bounds only the up-down, not text typed into the box.
    lblRefreshRate_ = Named(new QLabel(QStringLiteral("Refresh rate:"), this), "lblRefreshRate");
    txtRefreshRate_ = Named(new QLineEdit(QStringLiteral("5000"), this), "txtRefreshRate");
    lblRefreshRateUnit_ = Named(new QLabel(QStringLiteral("milliseconds"), this), "lblRefreshRateUnit");
    udRefreshRate_ = Named(new UpDownControl(this), "udRefreshRate");
    udRefreshRate_->SetRange(1, 60000);
    udRefreshRate_->SetIncrement(100);
    udRefreshRate_->SetValue(5000);
    udRefreshRate_->SetBuddy(txtRefreshRate_);
    lblConnectionString_ = Named(new QLabel(QStringLiteral("Connection string:"), this), "lblConnectionString");
    txtConnectionString_ = MultiLineBox(this, "txtConnectionString");
    txtConnectionString_->setLineWrapMode(QPlainTextEdit::NoWrap);
    cmdEditConnectionString_ = Named(new QPushButton(QStringLiteral("Edit..."), this), "cmdEditConnectionString");
    frmSQL_ = Named(new QGroupBox(QStringLiteral("Source"), this), "frmSQL");
    optTable_ = Named(new QRadioButton(QStringLiteral("Stored data object"), frmSQL_), "optTable");
    lblDataObject_ = Named(new QLabel(QStringLiteral("Data object:"), frmSQL_), "lblDataObject");
    cmbDataObject_ = Named(new QComboBox(frmSQL_), "cmbDataObject");
    cmbDataObject_->setEditable(false);
    cmbDataObject_->setEnabled(false);
    optSQLStatement_ = Named(new QRadioButton(QStringLiteral("SQL statement"), frmSQL_), "optSQLStatement");
    txtSQLStatement_ = MultiLineBox(frmSQL_, "txtSQLStatement");
    txtSQLStatement_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdTest_ = Named(new QPushButton(QStringLiteral("Test"), frmSQL_), "cmdTest");
    // OK starts disabled; EnableOK turns it on once every required box holds a usable value.
    cmdClose_ = Named(new QPushButton(QStringLiteral("OK"), this), "cmdClose");
    cmdClose_->setDefault(true);
    cmdClose_->setEnabled(false);
    cmdCancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    SetCancelButton(cmdCancel_);

    // Layout, top to bottom; Edit... beside the string, Test beside the statement, OK and Cancel
    // at the bottom right.
    auto* top = new QGridLayout;
    // Row 0 holds the name, row 1 the rate with its up-down and unit, and row 2 the string box
    // across two columns with Edit... in the last column.
    top->addWidget(lblConnectionName_, 0, 0);
    top->addWidget(txtConnectionName_, 0, 1, 1, 3);
    top->addWidget(lblRefreshRate_, 1, 0);
    auto* rate = new QHBoxLayout;
    rate->addWidget(txtRefreshRate_);
    rate->addWidget(udRefreshRate_);
    rate->addWidget(lblRefreshRateUnit_);
    rate->addStretch();
    top->addLayout(rate, 1, 1, 1, 3);
    top->addWidget(lblConnectionString_, 2, 0, Qt::AlignTop);
    top->addWidget(txtConnectionString_, 2, 1, 1, 2);
    top->addWidget(cmdEditConnectionString_, 2, 3, Qt::AlignTop);

    auto* source = new QGridLayout(frmSQL_);
    source->addWidget(optTable_, 0, 0, 1, 3);
    source->addWidget(lblDataObject_, 1, 0);
    source->addWidget(cmbDataObject_, 1, 1, 1, 2);
    source->addWidget(optSQLStatement_, 2, 0, 1, 3);
    source->addWidget(txtSQLStatement_, 3, 0, 1, 2);
    source->addWidget(cmdTest_, 3, 2, Qt::AlignTop);

    auto* buttons = RightAlignedRow({cmdClose_, cmdCancel_});

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(frmSQL_);
    all->addLayout(buttons);
    // SetFixedSize keeps the window at the layout's size hint, which matches the fixed-size window
    // flags set above.
    all->setSizeConstraint(QLayout::SetFixedSize);
    txtConnectionString_->setFixedSize(320, 90);
    txtSQLStatement_->setFixedSize(320, 90);

    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdTest_, &QPushButton::clicked, this, [this] { cmdTest_Click(); });
    connect(cmdEditConnectionString_, &QPushButton::clicked, this, [this] { cmdEditConnectionString_Click(); });
    connect(optTable_, &QRadioButton::clicked, this, [this] { optTable_Click(); });
    connect(optSQLStatement_, &QRadioButton::clicked, this, [this] { optSQLStatement_Click(); });
    // Every box that EnableOK reads re-evaluates OK when it changes.
    connect(txtConnectionName_, &QLineEdit::textChanged, this, [this] { EnableOK(); });
    connect(txtConnectionString_, &QPlainTextEdit::textChanged, this, [this] { EnableOK(); });
    connect(txtRefreshRate_, &QLineEdit::textChanged, this, [this] { EnableOK(); });
    connect(txtSQLStatement_, &QPlainTextEdit::textChanged, this, [this] { EnableOK(); });
    connect(udRefreshRate_, &UpDownControl::ValueChanged, this, [this] { EnableOK(); });
    // Picking a data object can make the source complete.
    connect(cmbDataObject_, &QComboBox::activated, this, [this] { EnableOK(); });
    // Leaving the string box is what re-reads the data objects; typing alone only re-evaluates OK.
    OnFocusLeft(txtConnectionString_, [this] { txtConnectionString_LostFocus(); });

    // This stays true unless OK passes ValidateSource in cmdClose_Click, so closing the window any
    // other way reads as cancelled.
    cancelled_ = true;
}

frmDatabaseConnection::~frmDatabaseConnection()
{
    // A connection left open is closed here; an error while closing is caught by the step and does
    // not escape the destructor.
    if (dialogConnection_) {
        vb::Steps s;
        s([&] { dialogConnection_->Close(); });
        dialogConnection_.reset();
    }
}

// ---- properties

void frmDatabaseConnection::SetConnectionString(const QString& connectionString)
{
    // The list is read from the resolved string, so placeholders and relative paths work, while
    // the box shows the string as given. The resolve step must come first, because FillDataObjects
    // opens dialogConnectionString_.
    WaitCursor wait;
    vb::Steps s;
    s([&] { dialogConnectionString_ = Resolved(connectionString); });
    s([&] { FillDataObjects(); });
    s([&] { ShowConnectionString(connectionString); });
}

QString frmDatabaseConnection::ConnectionString() const
{
    return ConnectionStringInBox();
}

void frmDatabaseConnection::SetRefreshRate(double milliseconds)
{
    vb::Steps s;
    // The box takes the number unrounded, as vb::CStr writes it: 2.5 shows as "2.5" while the
    // up-down gets 2.
    s([&] { txtRefreshRate_->setText(vb::CStr(QVariant(milliseconds))); });
    // The up-down refuses a value outside its range; the box keeps the number all the same.
    s([&] {
        const double rounded = std::nearbyint(milliseconds); // halves to the even number
        // A rate such as 0.4 rounds to 0 and leaves the up-down at its last value.
        if (rounded >= 1 && rounded <= 60000)
            udRefreshRate_->SetValue(static_cast<int>(rounded));
    });
}

double frmDatabaseConnection::RefreshRate() const
{
    vb::Steps s;
    // Any failure, or text that is no number, gives 0, which EnableOK treats as unusable.
    return s.Value([&] { return RateNumber(txtRefreshRate_->text()).value_or(0.0); }, 0.0);
}

void frmDatabaseConnection::SetSQL(const QString& sql)
{
    savedSQL_ = sql;
    // A statement goes to the statement box, and the data object list is left as it is.
    if (ado::IsStatement(sql)) {
        txtSQLStatement_->setPlainText(sql);
        SetMode(Mode::Statement);
        return;
    }
    // The stored table or view is selected exactly; when the list does not hold it, nothing is
    // selected, so that the author has to pick the source instead of getting another one.
    cmbDataObject_->setCurrentIndex(cmbDataObject_->findText(sql, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Table mode is chosen even when no entry matched, so OK stays off until an object is picked.
    SetMode(Mode::Table);
    EnableOK();
}

QString frmDatabaseConnection::SQL() const
{
    // Only the checked mode counts; the other mode's box may still hold text.
    if (optSQLStatement_->isChecked())
        return txtSQLStatement_->toPlainText();
    // With no entry selected the result is empty, never leftover combo text.
    return cmbDataObject_->currentIndex() >= 0 ? cmbDataObject_->currentText() : QString();
}

// ---- window


// ---- operations

// A stored string as the data layer opens it: placeholders and relative paths resolved.
QString frmDatabaseConnection::Resolved(const QString& connectionString) const
{
    // The presentation name set earlier is the base against which relative paths in the string are
    // resolved.
    return LocalConnectionString(ResolveDataPath(connectionString, activePresentationName_));
}

void frmDatabaseConnection::ShowConnectionString(const QString& connectionString)
{
    // The real string is kept so that ConnectionStringInBox can put the passwords back behind the
    // mask; the box itself only shows the masked text split into lines.
    shownConnectionString_ = connectionString;
    txtConnectionString_->setPlainText(ConnectionStringLines(MaskedConnectionString(connectionString)));
}

QString frmDatabaseConnection::ConnectionStringInBox() const
{
    // Joins the shown lines back into one string and replaces masked password values with the real
    // ones from shownConnectionString_.
    return RestoreMaskedPasswords(ConnectionStringFromLines(txtConnectionString_->toPlainText()),
                                  shownConnectionString_);
}

void frmDatabaseConnection::FillDataObjects()
{
    WaitCursor wait;
    // The entry to select afterwards: the one shown now, else the stored source (a statement names
    // no data object).
    QString noted = cmbDataObject_->currentIndex() >= 0 ? cmbDataObject_->currentText() : QString();
    if (noted.isEmpty() && !ado::IsStatement(savedSQL_))
        noted = savedSQL_;
    vb::Steps s;
    // The inner steps run in order. A failure while opening, listing tables or closing skips the
    // rest and falls through to the cleanup below, and a failure before the combo is cleared
    // leaves its old entries in place.
    if (s([&] {
            if (!dialogConnection_)
                dialogConnection_ = std::make_unique<ado::Connection>();
            dialogConnection_->Open(dialogConnectionString_);
            const QStringList tables = dialogConnection_->Tables();
            // A database that cannot list its views still offers its tables.
            vb::Steps quiet;
            const QStringList views = quiet.Value([&] { return dialogConnection_->Views(); }, QStringList());
            dialogConnection_->Close();

            cmbDataObject_->clear();
            cmbDataObject_->addItems(tables);
            cmbDataObject_->addItems(views);
            // The first successful read picks table mode when neither option is checked; an
            // existing choice is kept.
            if (CurrentMode() == Mode::None)
                SetMode(Mode::Table);
            // The list can only be used in table mode.
            cmbDataObject_->setEnabled(optTable_->isChecked());
            if (noted.isEmpty()) {
                // With nothing noted, the first entry is taken. A noted name that the database
                // lacks selects nothing (index -1) instead of a neighbouring entry.
                cmbDataObject_->setCurrentIndex(cmbDataObject_->count() > 0 ? 0 : -1);
            } else {
                cmbDataObject_->setCurrentIndex(
                    cmbDataObject_->findText(noted, Qt::MatchExactly | Qt::MatchCaseSensitive));
            }
        }))
        return;
    // This is the cleanup after a failure. The connection is closed only if it was left open, and
    // the combo is disabled so that no stale object can be picked.
    s([&] {
        if (dialogConnection_ && dialogConnection_->IsOpen())
            dialogConnection_->Close();
    });
    cmbDataObject_->setEnabled(false);
}

void frmDatabaseConnection::EnableOK()
{
    const QString rate = txtRefreshRate_->text();
    vb::Steps s;
    // A rate below one millisecond would have the show read the database without pause.
    const bool rateUsable = s.Value([&] { return RateNumber(rate).value_or(0.0) >= 1.0; }, false);
    // OK needs a name, a string, a rate of at least 1, and either a selected data object or
    // statement text. For example, "0,5" in a comma-decimal locale reads as 0.5 and keeps OK off.
    // The source test ignores the mode, so a selected object also enables OK in statement mode.
    const bool ok = !txtConnectionName_->text().isEmpty() && !txtConnectionString_->toPlainText().isEmpty()
        && !rate.isEmpty() && rateUsable
        && (cmbDataObject_->currentIndex() >= 0 || !txtSQLStatement_->toPlainText().isEmpty());
    cmdClose_->setEnabled(ok);
}

frmDatabaseConnection::Mode frmDatabaseConnection::CurrentMode() const
{
    // Mode::None means neither option is checked, which is how SetMode(None) leaves them.
    if (optTable_->isChecked())
        return Mode::Table;
    if (optSQLStatement_->isChecked())
        return Mode::Statement;
    return Mode::None;
}

// Selecting an option button from code does what the user's click does.
void frmDatabaseConnection::SetMode(Mode mode)
{
    if (mode == Mode::Table) {
        optTable_->setChecked(true);
        optTable_Click();
    } else if (mode == Mode::Statement) {
        optSQLStatement_->setChecked(true);
        optSQLStatement_Click();
    } else {
        // An auto-exclusive radio button cannot be unchecked directly, so exclusivity is lifted
        // around setChecked(false) to clear both buttons.
        for (auto* opt : {optTable_, optSQLStatement_}) {
            opt->setAutoExclusive(false);
            opt->setChecked(false);
            opt->setAutoExclusive(true);
        }
    }
}

bool frmDatabaseConnection::ValidateSource(bool silent)
{
    WaitCursor wait;
    // This is a local connection, separate from dialogConnection_, so validating never touches the
    // connection behind the list.
    ado::Connection connection;
    // The handler ends the wait cursor before showing the message, and any passwords in the error
    // text are masked.
    vb::Steps opening([&](const vb::VbError& e) {
        wait.Restore();
        ShowMessage(QStringLiteral("Could not open connection to database.\r\n") + vb::MaskPasswords(e.Description()),
                    shell::vbExclamation);
    });
    // The box's string is resolved the same way as for the data object list.
    if (!opening([&] { connection.Open(Resolved(ConnectionStringInBox())); }))
        return false;
    vb::Steps s;
    // A failure while reading the source first closes the connection, with any error from closing
    // caught by s. It then reports the statement as invalid, even when the source is a data
    // object.
    vb::Steps reading([&](const vb::VbError& e) {
        s([&] { connection.Close(); });
        wait.Restore();
        ShowMessage(QStringLiteral("SQL statement is invalid.\r\n") + vb::MaskPasswords(e.Description()),
                    shell::vbExclamation);
    });
    if (!reading([&] {
            // The source is the one SQL() gives; with no object selected, an empty source goes to
            // OpenRecordset as it is.
            const QString source = optSQLStatement_->isChecked()
                ? txtSQLStatement_->toPlainText()
                : (cmbDataObject_->currentIndex() >= 0 ? cmbDataObject_->currentText() : QString());
            connection.OpenRecordset(source);
        }))
        return false;
    s([&] { connection.Close(); });
    wait.Restore();
    // OK passes true, so only Test shows the success message; failures are shown either way.
    if (!silent)
        ShowMessage(QStringLiteral("SQL statement is validated successfully."), shell::vbInformation);
    return true;
}

void frmDatabaseConnection::OpenAndCloseDialogConnection()
{
    if (!dialogConnection_)
        dialogConnection_ = std::make_unique<ado::Connection>();
    // Opening throws on failure, and ShowingOpeningError turns that into a message. The connection
    // is closed again at once, because FillDataObjects opens it itself.
    dialogConnection_->Open(dialogConnectionString_);
    dialogConnection_->Close();
}

void frmDatabaseConnection::ReadDataObjects(const QString& resolved, std::optional<WaitCursor>& wait)
{
    // The wait cursor lives in the caller's optional so that an opening error can end it before
    // the message appears.
    wait.emplace();
    // The new string is stored before opening, so it is current even when the open fails, and
    // leaving the box with the same text does not read it again.
    dialogConnectionString_ = resolved;
    OpenAndCloseDialogConnection();
    FillDataObjects();
}

void frmDatabaseConnection::ShowingOpeningError(const std::function<void(std::optional<WaitCursor>& wait)>& step)
{
    // Declared outside the step so the error handler can reset it; a step that never starts the
    // wait leaves it empty.
    std::optional<WaitCursor> wait;
    vb::Steps s([&](const vb::VbError& e) {
        wait.reset();
        ShowOpeningError(e.Description());
    });
    s([&] { step(wait); });
}

void frmDatabaseConnection::ShowOpeningError(const QString& description)
{
    // The description is masked before it reaches the message.
    ShowMessage(vb::FillTemplate(OpeningErrorTemplate, QString(), vb::MaskPasswords(description)),
                shell::vbExclamation);
}

// ---- events

void frmDatabaseConnection::cmdClose_Click()
{
    // Validation runs silently here: a failure is shown, and the dialog stays open with cancelled_
    // still true.
    if (!ValidateSource(true))
        return;
    cancelled_ = false;
    accept();
}

void frmDatabaseConnection::cmdTest_Click()
{
    ValidateSource(false);
}

void frmDatabaseConnection::cmdEditConnectionString_Click()
{
    ShowingOpeningError([this](std::optional<WaitCursor>& wait) {
        // The resolved string read last, upper-cased so that a change of case alone does not count
        // as an edit.
        const QString noted = dialogConnectionString_.toUpper();
        // Any open list connection is closed before the prompt takes the string.
        if (dialogConnection_ && dialogConnection_->IsOpen())
            dialogConnection_->Close();
        QString connectionString = ConnectionStringInBox();

        // A dataLinks_ set by the caller is used; otherwise a new prompt is made on each click.
        auto links = dataLinks_ ? dataLinks_ : CreateDataLinks();
        links->hWnd = this;
        bool refresh = false;
        if (!connectionString.isEmpty()) {
            // A filled box edits its string in place, and an empty box asks for a new one. A
            // cancelled prompt leaves the box and the list unchanged.
            if (links->PromptEdit(connectionString)) {
                update();
                // Only a changed resolved string re-reads the list; for example, editing "Data
                // Source=a.db" into "DATA SOURCE=A.DB" counts as no change.
                refresh = Resolved(connectionString).toUpper() != noted;
            }
        } else if (auto created = links->PromptNew()) {
            connectionString = *created;
            update();
            // A new string is shown and read unless the prompt gives back an empty one.
            refresh = !connectionString.isEmpty();
        }
        if (refresh) {
            ShowConnectionString(connectionString);
            ReadDataObjects(Resolved(connectionString), wait);
        }
        // OK is re-evaluated even when nothing was refreshed; when opening fails, the failure ends
        // the step before this line.
        EnableOK();
    });
}

void frmDatabaseConnection::txtConnectionString_LostFocus()
{
    // An empty box reads nothing and keeps the list it had.
    if (txtConnectionString_->toPlainText().isEmpty())
        return;
    ShowingOpeningError([this](std::optional<WaitCursor>& wait) {
        const QString text = ConnectionStringInBox();
        // A password typed into the box is hidden again once the box is left.
        if (ConnectionStringLines(MaskedConnectionString(text)) != txtConnectionString_->toPlainText())
            ShowConnectionString(text);
        const QString resolved = Resolved(text);
        // The list is re-read only when the resolved string differs, ignoring case, so leaving the
        // box without an edit opens nothing.
        if (resolved.toUpper() != dialogConnectionString_.toUpper()) {
            ReadDataObjects(resolved, wait);
            EnableOK();
        }
    });
}

void frmDatabaseConnection::optTable_Click()
{
    // Test is available only in statement mode. The statement box is disabled here but keeps its
    // text.
    cmdTest_->setEnabled(false);
    cmbDataObject_->setEnabled(true);
    txtSQLStatement_->setEnabled(false);
    EnableOK();
}

void frmDatabaseConnection::optSQLStatement_Click()
{
    // Statement mode disables the object list but keeps its selection, which EnableOK still
    // counts.
    cmdTest_->setEnabled(true);
    cmbDataObject_->setEnabled(false);
    txtSQLStatement_->setEnabled(true);
    EnableOK();
}

} // namespace grenlow
