#pragma once
// The connection-string dialog behind "Edit...": an SQLite database file, an ODBC data source, a
// PostgreSQL server, or any other connection string typed as it stands. It reads and writes the
// OLE DB style strings the data layer opens; keys it does not show are kept when a string is edited.
#include "connections/dialogs/DialogSupport.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace grenlow {

enum class DataLinkKind { SQLite, Odbc, PostgreSQL, Other };

// What the dialog's boxes hold.
struct DataLinkFields {
    DataLinkKind kind = DataLinkKind::SQLite;
    QString file;       // SQLite
    QString dataSource; // ODBC data source name
    QString host;       // PostgreSQL
    QString port;
    QString database;
    QString user;       // ODBC and PostgreSQL
    QString password;
    QString raw;        // Other: the whole string
};

// The fields of a connection string: the kind it is and the values the dialog shows for it. An
// empty string is a new SQLite connection; a string that is none of the three kinds, or cannot be
// parsed, is Other.
DataLinkFields ParseDataLink(const QString& connectionString);

// The connection string for the fields. When `original` is of the same kind, its other keys (and the
// spelling and order of its keys) are kept; an empty field removes its key. Other gives `raw` as it is.
QString BuildDataLink(const DataLinkFields& fields, const QString& original = QString());

class frmDataLink : public QDialog {
    Q_OBJECT
public:
    explicit frmDataLink(QWidget* parent = nullptr);

    // Shows a string in the page of its kind (the data source list must be set before).
    void SetConnectionString(const QString& connectionString);
    // The string the boxes make.
    QString ConnectionString() const;

    DataLinkKind Kind() const;
    // The ODBC data sources offered (by default those of the driver manager).
    void SetDataSourceNames(const QStringList& names);
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

private:
    DataLinkFields Fields() const;
    void ShowFields(const DataLinkFields& fields);
    void SelectKind(DataLinkKind kind);
    void EnableOK();
    void KindClicked(DataLinkKind kind);
    void cmdBrowseSQLite_Click();

    QString original_;    // the string being edited (the keys kept from it)
    QString rawReal_;     // the real string behind the masked raw box
    DataLinkKind shownKind_ = DataLinkKind::SQLite;
    FileChooser chooser_;

    QRadioButton* optSQLite_;
    QRadioButton* optOdbc_;
    QRadioButton* optPostgreSQL_;
    QRadioButton* optOther_;
    QStackedWidget* stkPages_;
    QLineEdit* txtSQLiteFile_;
    QPushButton* cmdBrowseSQLite_;
    QComboBox* cmbDataSource_;
    QLineEdit* txtOdbcUser_;
    QLineEdit* txtOdbcPassword_;
    QLineEdit* txtHost_;
    QLineEdit* txtPort_;
    QLineEdit* txtDatabase_;
    QLineEdit* txtUser_;
    QLineEdit* txtPassword_;
    QPlainTextEdit* txtConnectionString_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};

} // namespace grenlow
