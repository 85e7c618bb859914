#include "settings/frmSlideShowPropertyPageWindow.h"

#include "connections/clsConnection.h"
#include "connections/dialogs/DialogSupport.h"
#include "connections/dialogs/frmDatabaseConnection.h"
#include "connections/dialogs/frmExcelConnection.h"
#include "connections/dialogs/frmTextFileConnection.h"
#include "connections/modPaths.h"
#include "model/TagLayout.h"
#include "model/clsPresentation.h"
#include "platform/host/Presentation.h"
#include "platform/host/Tags.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Steps.h"
#include "settings/SettingsSupport.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <set>

namespace grenlow {

namespace {

QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QString FullNameOf(const std::shared_ptr<clsPresentation>& presentation)
{
    return presentation->ActivePresentation()->FullName();
}

} // namespace

frmSlideShowPropertyPageWindow::frmSlideShowPropertyPageWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSlideShowPropertyPage"));
    MakeFixedDialog(*this);

    TabStrip1_ = Named(new QTabBar(this), QStringLiteral("TabStrip1"));
    for (const char* caption : {"Text files", "Databases", "Excel"})
        TabStrip1_->addTab(QLatin1String(caption));

    auto* pages = Named(new QFrame(this), QStringLiteral("TabPages"));
    pages->setFrameShape(QFrame::StyledPanel);
    auto* stack = new QGridLayout(pages);
    for (int t = TabTextFiles; t <= TabExcel; ++t) {
        Frame1_[t] = Named(new QFrame(pages), Indexed("Frame1", t));
        Frame1_[t]->setFrameShape(QFrame::NoFrame);
        ConnectionList_[t] = Named(new QListWidget(Frame1_[t]), Indexed("ConnectionList", t));
        ConnectionList_[t]->setSelectionMode(QAbstractItemView::SingleSelection);
        TagList_[t] = Named(new QListWidget(Frame1_[t]), Indexed("TagList", t));
        TagList_[t]->hide();
        cmdNew_[t] = Named(new QPushButton(Frame1_[t]), Indexed("cmdNew", t));
        cmdEdit_[t] = Named(new QPushButton(Frame1_[t]), Indexed("cmdEdit", t));
        cmdDelete_[t] = Named(new QPushButton(Frame1_[t]), Indexed("cmdDelete", t));
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {cmdNew_[t], cmdEdit_[t], cmdDelete_[t]}) {
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        buttons->addStretch();
        auto* row = new QHBoxLayout(Frame1_[t]);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(ConnectionList_[t], 1);
        row->addLayout(buttons);
        stack->addWidget(Frame1_[t], 0, 0);

        connect(cmdNew_[t], &QPushButton::clicked, this, [this, t] { cmdNew_Click(t); });
        connect(cmdEdit_[t], &QPushButton::clicked, this, [this, t] { cmdEdit_Click(t); });
        connect(cmdDelete_[t], &QPushButton::clicked, this, [this, t] { cmdDelete_Click(t); });
        connect(ConnectionList_[t], &QListWidget::itemDoubleClicked, this, [this, t] { ConnectionList_DblClick(t); });
    }

    cmdClose_ = Named(new QPushButton(this), QStringLiteral("cmdClose"));
    cmdClose_->setDefault(true);
    cmdCancel_ = Named(new QPushButton(this), QStringLiteral("cmdCancel"));
    cmdCancel_->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose_);
    bottom->addWidget(cmdCancel_);

    auto* all = new QVBoxLayout(this);
    all->setSpacing(0);
    all->addWidget(TabStrip1_);
    all->addWidget(pages, 1);
    all->addSpacing(8);
    all->addLayout(bottom);

    // A tab chosen by mouse or keyboard: the page follows it.
    connect(TabStrip1_, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    SetFixedTwipsSize(*this, 5775, 3690);
}

frmSlideShowPropertyPageWindow::~frmSlideShowPropertyPageWindow() = default;

void frmSlideShowPropertyPageWindow::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    vb::Steps s;
    s([&] { CentreOnScreen(this); });
    for (int t = TabTextFiles; t <= TabExcel; ++t)
        Frame1_[t]->hide();
    currentTab_ = TabTextFiles;
    Frame1_[TabTextFiles]->show();
    TabStrip1_->setCurrentIndex(0);

    setWindowTitle(QStringLiteral("Slide show properties"));
    cmdCancel_->setText(QStringLiteral("Cancel"));
    cmdClose_->setText(QStringLiteral("OK"));
    TabStrip1_->setTabText(0, QStringLiteral("Text files"));
    TabStrip1_->setTabText(1, QStringLiteral("Databases"));
    TabStrip1_->setTabText(2, QStringLiteral("Excel"));
    for (int t = TabTextFiles; t <= TabExcel; ++t) {
        cmdNew_[t]->setText(QStringLiteral("Add"));
        cmdEdit_[t]->setText(QStringLiteral("Edit"));
        cmdDelete_[t]->setText(QStringLiteral("Delete"));
    }

    // Starts the shared workbook service when it is not running yet, so the Excel dialog can list
    // sheets; the buttons are set by EnableButtons afterwards.
    s([&] { ExcelStatus(true, false); });
    s([&] { ExcelStatus(true, false); });
}

void frmSlideShowPropertyPageWindow::SetActivePresentation(std::shared_ptr<clsPresentation> presentation)
{
    Load();
    presentation_ = std::move(presentation);
    vb::Steps s;

    std::shared_ptr<host::Tags> tags;
    QString fullName;
    s([&] { tags = presentation_->ActivePresentation()->Tags(); });
    s([&] { fullName = FullNameOf(presentation_); });
    for (int i = 1; tags && s.If([&] { return i <= tags->Count(); }); ++i) {
        QString name;
        if (!s([&] { name = tags->Name(i); }) || !TagMatches(name, tagkey::Connection))
            continue;
        auto connection = std::make_shared<clsConnection>();
        connection->SetActivePresentationName(fullName);
        connection->SetConnectionTagNumber(TagSuffix(name, tagkey::Connection));
        // A value that does not parse still gives an entry with the fields read before the failure.
        s([&] { connection->SetTagString(tags->Value(i)); });
        connection->SetDesignMode(true);
        const int type = connection->ConnectionType();
        if (type >= clsConnection::TextFile && type <= clsConnection::ExcelRange) {
            ConnectionList_[type + 1]->addItem(connection->ConnectionDescription());
            TagList_[type + 1]->addItem(connection->ConnectionTagNumber());
        }
        workingSet_.push_back(connection);
    }

    for (int t = TabTextFiles; t <= TabExcel; ++t)
        Select(t, ConnectionList_[t]->count() > 0 ? 0 : -1);
    for (int t = TabTextFiles; t <= TabExcel; ++t)
        EnableButtons(t);
}

void frmSlideShowPropertyPageWindow::Show(int style)
{
    Load();
    if (style == 1)
        RunModal(*this);
    else
        show();
}

int frmSlideShowPropertyPageWindow::ListedTotal() const
{
    return ConnectionList_[1]->count() + ConnectionList_[2]->count() + ConnectionList_[3]->count();
}

void frmSlideShowPropertyPageWindow::EnableButtons(int tab)
{
    const bool roomForMore = ListedTotal() < MaxConnections;
    for (int t = TabTextFiles; t <= TabExcel; ++t)
        cmdNew_[t]->setEnabled(roomForMore);
    const bool selected = SelectedPosition(tab) >= 0;
    cmdEdit_[tab]->setEnabled(selected);
    cmdDelete_[tab]->setEnabled(selected);
}

QString frmSlideShowPropertyPageWindow::NewConnectionName(int tab) const
{
    QString base;
    switch (tab) {
    case TabTextFiles:
        base = QStringLiteral("New text file connection");
        break;
    case TabDatabases:
        base = QStringLiteral("New data connection");
        break;
    default:
        base = QStringLiteral("New Excel connection");
        break;
    }
    const int n = TagList_[tab]->count();
    return n >= 1 ? base + QLatin1Char(' ') + QString::number(n + 1) : base;
}

QString frmSlideShowPropertyPageWindow::NewConnectionTagNumber() const
{
    QStringList numbers;
    for (const auto& c : workingSet_)
        numbers << c->ConnectionTagNumber();
    const QString next = NextConnectionNumber(numbers);
    if (next.toInt() <= MaxConnections)
        return next;
    // Numbers run to "999" only: past the highest one, take the lowest number no entry holds.
    std::set<int> used;
    for (const QString& n : numbers) {
        bool ok = false;
        const int value = n.right(3).toInt(&ok);
        if (ok)
            used.insert(value);
    }
    for (int candidate = 1; candidate <= MaxConnections; ++candidate)
        if (!used.count(candidate))
            return ConnectionNumberText(candidate);
    return QString();
}

int frmSlideShowPropertyPageWindow::SelectedPosition(int tab) const
{
    QListWidget* list = ConnectionList_[tab];
    QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

void frmSlideShowPropertyPageWindow::Select(int tab, int position)
{
    QListWidget* list = ConnectionList_[tab];
    if (position < 0 || position >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
}

int frmSlideShowPropertyPageWindow::FindInWorkingSet(const QString& number) const
{
    for (std::size_t i = 0; i < workingSet_.size(); ++i)
        if (workingSet_[i]->ConnectionTagNumber() == number)
            return static_cast<int>(i);
    return -1;
}

void frmSlideShowPropertyPageWindow::cmdNew_Click(int tab)
{
    vb::Steps s;
    QString fullName;
    s([&] { fullName = FullNameOf(presentation_); });
    const QString number = NewConnectionTagNumber();
    if (number.isEmpty()) {
        // Every number from "001" to "999" is taken.
        EnableButtons(tab);
        return;
    }

    auto connection = std::make_shared<clsConnection>();
    auto start = [&](std::int32_t type, const QString& name) {
        connection->SetActivePresentationName(fullName);
        connection->SetConnectionTagNumber(number);
        connection->SetConnectionType(type);
        connection->SetConnectionDescription(name);
    };

    bool added = false;
    if (tab == TabTextFiles) {
        frmTextFileConnection dialog;
        s([&] { dialog.SetConnectionName(NewConnectionName(tab)); });
        RunModal(dialog);
        if (!dialog.Cancelled()) {
            start(clsConnection::TextFile, dialog.ConnectionName());
            connection->SetConnectionFileString(dialog.TextFileString());
            connection->SetConnectionFirstRowFieldNames(dialog.FirstRowFieldNames());
            added = true;
        }
    } else if (tab == TabDatabases) {
        frmDatabaseConnection dialog;
        dialog.SetActivePresentationName(fullName);
        s([&] { dialog.SetConnectionName(NewConnectionName(tab)); });
        RunModal(dialog);
        if (!dialog.Cancelled()) {
            start(clsConnection::Database, dialog.ConnectionName());
            s([&] { connection->SetConnectionString(dialog.ConnectionString()); });
            s([&] { connection->SetRecordsetRefreshRate(dialog.RefreshRate()); });
            s([&] { connection->SetRecordsetSQL(dialog.SQL()); });
            connection->SetRecordsetColumns(QStringLiteral("*"));
            added = true;
        }
    } else if (tab == TabExcel) {
        frmExcelConnection dialog;
        s([&] { dialog.SetConnectionName(NewConnectionName(tab)); });
        dialog.SetActivePresentationName(fullName);
        RunModal(dialog);
        if (!dialog.Cancelled()) {
            start(clsConnection::ExcelRange, dialog.ConnectionName());
            s([&] { connection->SetConnectionFileString(dialog.ExcelFileString()); });
            s([&] { connection->SetConnectionFirstRowFieldNames(dialog.FirstRowFieldNames()); });
            s([&] { connection->SetConnectionSheet(dialog.ExcelSheet()); });
            s([&] { connection->SetConnectionRange(dialog.ExcelRange()); });
            added = true;
        }
    }

    if (added) {
        connection->SetDesignMode(true);
        workingSet_.push_back(connection);
        ConnectionList_[tab]->addItem(connection->ConnectionDescription());
        TagList_[tab]->addItem(connection->ConnectionTagNumber());
        Select(tab, ConnectionList_[tab]->count() - 1);
    }
    EnableButtons(tab);
}

void frmSlideShowPropertyPageWindow::cmdEdit_Click(int tab)
{
    EditConnection(tab);
}

void frmSlideShowPropertyPageWindow::ConnectionList_DblClick(int tab)
{
    EditConnection(tab);
}

void frmSlideShowPropertyPageWindow::EditConnection(int tab)
{
    try {
        // No selected line names no connection: nothing is edited.
        const int p = SelectedPosition(tab);
        const int at = p >= 0 ? FindInWorkingSet(TagList_[tab]->item(p)->text()) : -1;
        if (at >= 0) {
            clsConnection& c = *workingSet_[static_cast<std::size_t>(at)];
            auto showName = [&](const QString& name) { ConnectionList_[tab]->item(p)->setText(name); };
            if (tab == TabTextFiles) {
                frmTextFileConnection dialog;
                dialog.SetConnectionName(c.ConnectionDescription());
                dialog.SetTextFileString(c.ConnectionFileString());
                dialog.SetFirstRowFieldNames(c.ConnectionFirstRowFieldNames());
                RunModal(dialog);
                if (!dialog.Cancelled()) {
                    c.SetConnectionDescription(dialog.ConnectionName());
                    c.SetConnectionFileString(dialog.TextFileString());
                    c.SetConnectionFirstRowFieldNames(dialog.FirstRowFieldNames());
                    showName(dialog.ConnectionName());
                }
            } else if (tab == TabDatabases) {
                frmDatabaseConnection dialog;
                dialog.SetActivePresentationName(FullNameOf(presentation_));
                dialog.SetConnectionName(c.ConnectionDescription());
                dialog.SetConnectionString(c.ConnectionString());
                dialog.SetRefreshRate(c.RecordsetRefreshRate());
                dialog.SetSQL(c.RecordsetSQL());
                RunModal(dialog);
                if (!dialog.Cancelled()) {
                    c.SetConnectionDescription(dialog.ConnectionName());
                    c.SetConnectionString(dialog.ConnectionString());
                    c.SetRecordsetRefreshRate(dialog.RefreshRate());
                    c.SetRecordsetSQL(dialog.SQL());
                    showName(dialog.ConnectionName());
                    c.OpenConnection();
                    c.OpenRecordset();
                }
            } else if (tab == TabExcel) {
                frmExcelConnection dialog;
                dialog.SetActivePresentationName(FullNameOf(presentation_));
                dialog.SetConnectionName(c.ConnectionDescription());
                dialog.SetExcelFileString(c.ConnectionFileString());
                dialog.SetExcelSheet(c.ConnectionSheet());
                dialog.SetExcelRange(c.ConnectionRange());
                dialog.SetFirstRowFieldNames(c.ConnectionFirstRowFieldNames());
                RunModal(dialog);
                if (!dialog.Cancelled()) {
                    c.SetConnectionDescription(dialog.ConnectionName());
                    c.SetConnectionFileString(dialog.ExcelFileString());
                    c.SetConnectionSheet(dialog.ExcelSheet());
                    c.SetConnectionRange(dialog.ExcelRange());
                    c.SetConnectionFirstRowFieldNames(dialog.FirstRowFieldNames());
                    showName(dialog.ConnectionName());
                }
            }
        }
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        ShowMessage(e.Description(), shell::vbExclamation);
        return;
    }
    EnableButtons(tab);
}

void frmSlideShowPropertyPageWindow::cmdDelete_Click(int tab)
{
    vb::Steps s;
    const int p = SelectedPosition(tab);
    if (p >= 0) {
        const int at = FindInWorkingSet(TagList_[tab]->item(p)->text());
        if (at >= 0) {
            workingSet_.erase(workingSet_.begin() + at);
            delete ConnectionList_[tab]->takeItem(p);
            delete TagList_[tab]->takeItem(p);
        }
        const int count = ConnectionList_[tab]->count();
        Select(tab, p + 1 > count ? count - 1 : p);
    }
    EnableButtons(tab);
}

void frmSlideShowPropertyPageWindow::TabStrip1_Click()
{
    const int selected = TabStrip1_->currentIndex() + 1;
    if (selected < TabTextFiles || selected > TabExcel || selected == currentTab_)
        return;
    Frame1_[selected]->show();
    Frame1_[currentTab_]->hide();
    currentTab_ = selected;
}

void frmSlideShowPropertyPageWindow::SaveConnections()
{
    vb::Steps s;
    ConnectionCollection list;
    for (const auto& c : workingSet_)
        s([&] { list.Add(c->ConnectionTagNumber(), c); });
    s([&] { presentation_->SetConnectionTags(list); });
}

void frmSlideShowPropertyPageWindow::cmdClose_Click()
{
    SaveConnections();
    done(QDialog::Accepted);
}

void frmSlideShowPropertyPageWindow::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

void frmSlideShowPropertyPageWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace grenlow
