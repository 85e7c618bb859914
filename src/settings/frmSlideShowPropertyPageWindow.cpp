/*
 * Edits the deck's data connections on three tab pages (text files, databases and Excel ranges),
 * working on copies read from the presentation's tags and writing them back only on OK.
 * SetActivePresentation reads each connection tag into workingSet_ and lists it on its type's tab;
 * a hidden TagList_ holds each line's connection number, row for row, and that number is how a
 * selected line is matched to its entry in workingSet_. Add, Edit and Delete open the type's
 * connection dialog or a confirmation and keep both lists and the working set in step. Numbers
 * named by shapes or deleted in this display are kept out of new numbers. OK passes the working
 * set, with the original text of entries never edited, to SetConnectionTags; Cancel drops it all.
 */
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
#include "platform/host/Shape.h"
#include "platform/host/Tags.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Steps.h"
#include "settings/SettingsSupport.h"

#include <QFrame>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <set>

namespace grenlow {

namespace {

// Builds the object names of each tab's copy of a widget, so the copies can be told apart:
// Indexed("cmdNew", 2) gives "cmdNew(2)".
QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// The active presentation's full name; it is stamped on each connection and passed to the database
// and Excel dialogs.
QString FullNameOf(const std::shared_ptr<clsPresentation>& presentation)
{
    return presentation->ActivePresentation()->FullName();
}

// A connection number read from its last three characters; -1 when they are no number.
int NumberValue(const QString& number)
{
    bool ok = false;
    // Only the last three characters count: "007" gives 7, a text shorter than three is used
    // whole, and "ab" gives -1.
    const int value = number.right(3).toInt(&ok);
    return ok ? value : -1;
}

} // namespace

// Builds one frame per tab, all placed in the same grid cell so that they overlap; Load and
// TabStrip1_Click keep only the current tab's frame visible.
frmSlideShowPropertyPageWindow::frmSlideShowPropertyPageWindow(QWidget* parent) : CancellableDialog(parent)
{
    setObjectName(QStringLiteral("frmSlideShowPropertyPage"));
    MakeResizableDialog(*this);

    TabStrip1_ = Named(new QTabBar(this), QStringLiteral("TabStrip1"));
    for (const char* caption : {"Text files", "Databases", "Excel"})
        TabStrip1_->addTab(QLatin1String(caption));

    auto* pages = Named(new QFrame(this), QStringLiteral("TabPages"));
    pages->setFrameShape(QFrame::StyledPanel);
    auto* stack = new QGridLayout(pages);
    // The per-tab arrays are indexed from TabTextFiles to TabExcel, the same numbers
    // TabStrip1_Click derives as the tab bar index plus one.
    for (int t = TabTextFiles; t <= TabExcel; ++t) {
        Frame1_[t] = Named(new QFrame(pages), Indexed("Frame1", t));
        Frame1_[t]->setFrameShape(QFrame::NoFrame);
        ConnectionList_[t] = Named(new QListWidget(Frame1_[t]), Indexed("ConnectionList", t));
        ConnectionList_[t]->setSelectionMode(QAbstractItemView::SingleSelection);
        // TagList_ stays hidden: row for row it holds the connection number of the line shown in
        // ConnectionList_, which lets a selected line be matched to its connection.
        TagList_[t] = Named(new QListWidget(Frame1_[t]), Indexed("TagList", t));
        TagList_[t]->hide();
        cmdNew_[t] = Named(new QPushButton(Frame1_[t]), Indexed("cmdNew", t));
        cmdEdit_[t] = Named(new QPushButton(Frame1_[t]), Indexed("cmdEdit", t));
        cmdDelete_[t] = Named(new QPushButton(Frame1_[t]), Indexed("cmdDelete", t));
        // Not auto-default, so that Enter on a page still presses OK, the default button.
        for (QPushButton* b : {cmdNew_[t], cmdEdit_[t], cmdDelete_[t]})
            b->setAutoDefault(false);
        auto* row = ListWithSide(ConnectionList_[t], TopAlignedColumn({cmdNew_[t], cmdEdit_[t], cmdDelete_[t]}));
        row->setContentsMargins(0, 0, 0, 0);
        Frame1_[t]->setLayout(row);
        stack->addWidget(Frame1_[t], 0, 0);

        // Each lambda captures its own t, so a tab's buttons and double clicks act only on that
        // tab's lists.
        connect(cmdNew_[t], &QPushButton::clicked, this, [this, t] { cmdNew_Click(t); });
        connect(cmdEdit_[t], &QPushButton::clicked, this, [this, t] { cmdEdit_Click(t); });
        connect(cmdDelete_[t], &QPushButton::clicked, this, [this, t] { cmdDelete_Click(t); });
        connect(ConnectionList_[t], &QListWidget::itemDoubleClicked, this, [this, t] { ConnectionList_DblClick(t); });
    }

    cmdClose_ = Named(new QPushButton(this), QStringLiteral("cmdClose"));
    cmdClose_->setDefault(true);
    cmdCancel_ = Named(new QPushButton(this), QStringLiteral("cmdCancel"));
    SetCancelButton(cmdCancel_);
    cmdCancel_->setAutoDefault(false);
    auto* bottom = RightAlignedRow({cmdClose_, cmdCancel_});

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

    SetTwipsSize(*this, 5775, 3690);
}

frmSlideShowPropertyPageWindow::~frmSlideShowPropertyPageWindow() = default;

void frmSlideShowPropertyPageWindow::Load()
{
    // Runs once; Show and SetActivePresentation both call it, and every later call returns at
    // once.
    if (loaded_)
        return;
    loaded_ = true;
    vb::Steps s;
    s([&] { CentreOnScreen(this); });
    for (int t = TabTextFiles; t <= TabExcel; ++t)
        Frame1_[t]->hide();
    // currentTab_ is set before the tab bar moves to index 0, so any currentChanged signal this
    // raises finds the tab already current, and TabStrip1_Click does nothing.
    currentTab_ = TabTextFiles;
    Frame1_[TabTextFiles]->show();
    TabStrip1_->setCurrentIndex(0);

    setWindowTitle(QStringLiteral("Slide show properties"));
    cmdCancel_->setText(QStringLiteral("Cancel"));
    cmdClose_->setText(QStringLiteral("OK"));
    // Alt and the underlined letter reach each tab and button (only the shown tab's buttons answer).
    TabStrip1_->setTabText(0, QStringLiteral("&Text files"));
    TabStrip1_->setTabText(1, QStringLiteral("&Databases"));
    TabStrip1_->setTabText(2, QStringLiteral("E&xcel"));
    for (int t = TabTextFiles; t <= TabExcel; ++t) {
        cmdNew_[t]->setText(QStringLiteral("&Add"));
        cmdEdit_[t]->setText(QStringLiteral("&Edit"));
        cmdDelete_[t]->setText(QStringLiteral("De&lete"));
    }

    // Starts the shared workbook service when it is not running yet, so the Excel dialog can list
    // sheets; the buttons are set by EnableButtons afterwards.
    s([&] { ExcelStatus(true, false); });
    s([&] { ExcelStatus(true, false); });
}

void frmSlideShowPropertyPageWindow::SetActivePresentation(std::shared_ptr<clsPresentation> presentation)
{
    // Load comes first, so the frames are in place before the lists are filled.
    Load();
    presentation_ = std::move(presentation);
    vb::Steps s;

    std::shared_ptr<host::Tags> tags;
    QString fullName;
    s([&] { tags = presentation_->ActivePresentation()->Tags(); });
    s([&] { fullName = FullNameOf(presentation_); });
    // Tags are numbered from 1. A tag whose name cannot be read in its step is skipped without
    // ending the loop.
    for (int i = 1; tags && s.If([&] { return i <= tags->Count(); }); ++i) {
        QString name;
        if (!s([&] { name = tags->Name(i); }) || !IsConnectionTag(name))
            continue;
        auto connection = std::make_shared<clsConnection>();
        connection->SetActivePresentationName(fullName);
        connection->SetConnectionTagNumber(TagSuffix(name, tagkey::Connection));
        // A value that does not parse still gives an entry with the fields read before the failure;
        // the value itself is what OK writes back unless the entry is edited.
        QString value;
        const bool read = s([&] { value = tags->Value(i); });
        if (read)
            s([&] { connection->SetTagString(value); });
        connection->SetDesignMode(true);
        const int type = connection->ConnectionType();
        // Only types from TextFile to ExcelRange get a line, on tab type plus one. An entry of any
        // other type stays in workingSet_, so OK still writes it back and its number stays taken,
        // but it appears on no tab and ListedTotal does not count it.
        if (type >= clsConnection::TextFile && type <= clsConnection::ExcelRange) {
            ConnectionList_[type + 1]->addItem(ListName(*connection));
            TagList_[type + 1]->addItem(connection->ConnectionTagNumber());
        }
        // Only a value actually read is kept as the entry's stored text; an entry without one is
        // written by OK in its rebuilt form.
        if (read)
            storedValues_[connection.get()] = value;
        workingSet_.push_back(connection);
    }
    // The numbers that shapes refer to must be known before EnableButtons asks for a free number.
    ReadShapeNumbers();

    // Each tab starts with its first line selected, or with nothing when its list is empty, which
    // decides whether Edit and Delete are enabled.
    for (int t = TabTextFiles; t <= TabExcel; ++t)
        Select(t, ConnectionList_[t]->count() > 0 ? 0 : -1);
    for (int t = TabTextFiles; t <= TabExcel; ++t)
        EnableButtons(t);
}

void frmSlideShowPropertyPageWindow::Show(int style)
{
    Load();
    // Style 1 blocks in RunModal until the dialog closes; any other value shows the dialog and
    // returns at once.
    if (style == 1)
        RunModal(*this);
    else
        show();
}

int frmSlideShowPropertyPageWindow::ListedTotal() const
{
    // Indices 1 to 3 are the three tabs; connections of unlisted types are not part of this total.
    return ConnectionList_[1]->count() + ConnectionList_[2]->count() + ConnectionList_[3]->count();
}

void frmSlideShowPropertyPageWindow::EnableButtons(int tab)
{
    // Also none while every number is taken (deleted numbers are not handed out again).
    const bool roomForMore = ListedTotal() < MaxConnections && !NewConnectionTagNumber().isEmpty();
    // Add is switched on every tab together, because the limit and the free numbers are shared by
    // all tabs; Edit and Delete follow only the given tab's selection.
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
    // The suggested name counts the tab's lines: with two database lines already listed it is "New
    // data connection 3", and an empty tab gets the bare name.
    const int n = TagList_[tab]->count();
    return n >= 1 ? base + QLatin1Char(' ') + QString::number(n + 1) : base;
}

QString frmSlideShowPropertyPageWindow::NewConnectionTagNumber() const
{
    // Shapes of a deleted connection keep its number until OK unlinks them, and shapes may name a
    // number no tag defines: a new connection taking such a number would silently feed them.
    std::set<int> taken = deletedNumbers_;
    // taken joins the deleted numbers, the numbers named by shapes and the number of every working
    // entry, listed or not.
    taken.insert(shapeNumbers_.begin(), shapeNumbers_.end());
    for (const auto& c : workingSet_) {
        const int value = NumberValue(c->ConnectionTagNumber());
        if (value >= 0)
            taken.insert(value);
    }
    // Normally the new number is the one after the highest taken: with 1, 2 and 5 taken it is 6,
    // and 3 and 4 stay unused.
    const int highest = taken.empty() ? 0 : *taken.rbegin();
    if (highest < MaxConnections)
        return ConnectionNumberText(highest + 1);
    // Numbers run to "999" only: past the highest one, take the lowest number nothing holds.
    for (int candidate = 1; candidate <= MaxConnections; ++candidate)
        if (!taken.count(candidate))
            return ConnectionNumberText(candidate);
    // Empty only when every number from 1 to MaxConnections is taken; callers treat empty as no
    // room.
    return QString();
}

void frmSlideShowPropertyPageWindow::ReadShapeNumbers()
{
    vb::Steps s;
    // Rebuilt from scratch on each call. Only ColumnTag values whose last three characters parse
    // as a number are kept.
    shapeNumbers_.clear();
    std::shared_ptr<host::Slides> slides;
    s([&] { slides = presentation_->ActivePresentation()->Slides(); });
    for (int i = 1; slides && s.If([&] { return i <= slides->Count(); }); ++i) {
        // The shapes inside groups too.
        std::vector<std::shared_ptr<host::Shape>> shapes;
        s([&] { shapes = host::AllShapes(*slides->Item(i)->Shapes()); });
        for (const auto& shape : shapes) {
            std::shared_ptr<host::Tags> tags;
            s([&] { tags = shape->Tags(); });
            for (int k = 1; tags && s.If([&] { return k <= tags->Count(); }); ++k) {
                // Each tag is read in a step of its own, so one tag that cannot be read does not
                // stop the scan of the rest.
                s([&] {
                    if (TagMatches(tags->Name(k), tagkey::ColumnTag)) {
                        const int value = NumberValue(tags->Value(k).trimmed());
                        if (value >= 0)
                            shapeNumbers_.insert(value);
                    }
                });
            }
        }
    }
}

QString frmSlideShowPropertyPageWindow::ListName(const clsConnection& connection)
{
    // An entry without a name (one whose type could not be read, say) shows its number, so that it
    // can be found, edited and deleted.
    return connection.ConnectionDescription().isEmpty() ? connection.ConnectionTagNumber()
                                                        : connection.ConnectionDescription();
}

int frmSlideShowPropertyPageWindow::SelectedPosition(int tab) const
{
    // Callers treat a negative row as no selection.
    return SelectedRow(ConnectionList_[tab]);
}

void frmSlideShowPropertyPageWindow::Select(int tab, int position)
{
    QListWidget* list = ConnectionList_[tab];
    // An out-of-range position, such as -1 for an empty list, clears both the selection and the
    // current row.
    if (position < 0 || position >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    // ClearAndSelect leaves exactly this row selected in the single-selection list.
    list->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
}

int frmSlideShowPropertyPageWindow::FindInWorkingSet(const QString& number) const
{
    // Searches linearly on the number text; the first match wins, and -1 means that no working
    // entry has that number.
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
    // The number is chosen before the dialog opens; a cancelled dialog uses nothing, so no number
    // is spent.
    const QString number = NewConnectionTagNumber();
    if (number.isEmpty()) {
        // Every number from "001" to "999" is taken.
        EnableButtons(tab);
        return;
    }

    auto connection = std::make_shared<clsConnection>();
    // Fills the fields common to all three types, once the dialog has closed with OK.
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
            // A new database connection always reads all columns.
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

    // A new entry has no stored text, so OK writes it in its built form. It is appended to both
    // lists at the same row and then selected.
    if (added) {
        connection->SetDesignMode(true);
        workingSet_.push_back(connection);
        ConnectionList_[tab]->addItem(ListName(*connection));
        TagList_[tab]->addItem(connection->ConnectionTagNumber());
        Select(tab, ConnectionList_[tab]->count() - 1);
    }
    // Runs after a cancelled dialog too, refreshing the state of Add.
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
    // Any exception from a dialog, the working entry or opening the connection is reported in a
    // message box, and the buttons are left as they were.
    try {
        // No selected line names no connection: nothing is edited.
        const int p = SelectedPosition(tab);
        // The hidden TagList_ row at the same position gives the number used to find the entry in
        // workingSet_.
        const int at = p >= 0 ? FindInWorkingSet(TagList_[tab]->item(p)->text()) : -1;
        if (at >= 0) {
            clsConnection& c = *workingSet_[static_cast<std::size_t>(at)];
            // Opens a dialog on c: `load` fills its boxes beyond the name, `store` copies them back
            // when the user closed it with OK. From the first value copied back the entry is written
            // in its rebuilt form.
            auto editIn = [&](auto& dialog, auto load, auto store) {
                dialog.SetConnectionName(c.ConnectionDescription());
                load();
                RunModal(dialog);
                if (dialog.Cancelled())
                    return false;
                // Forgetting the stored text makes SaveConnections send this entry in its rebuilt
                // form.
                storedValues_.erase(&c);
                c.SetConnectionDescription(dialog.ConnectionName());
                store();
                // The visible line takes the new name, or the number when the name was left empty.
                ConnectionList_[tab]->item(p)->setText(ListName(c));
                return true;
            };
            if (tab == TabTextFiles) {
                frmTextFileConnection dialog;
                editIn(
                    dialog,
                    [&] {
                        dialog.SetTextFileString(c.ConnectionFileString());
                        dialog.SetFirstRowFieldNames(c.ConnectionFirstRowFieldNames());
                    },
                    [&] {
                        c.SetConnectionFileString(dialog.TextFileString());
                        c.SetConnectionFirstRowFieldNames(dialog.FirstRowFieldNames());
                    });
            } else if (tab == TabDatabases) {
                frmDatabaseConnection dialog;
                dialog.SetActivePresentationName(FullNameOf(presentation_));
                const bool changed = editIn(
                    dialog,
                    [&] {
                        dialog.SetConnectionString(c.ConnectionString());
                        dialog.SetRefreshRate(c.RecordsetRefreshRate());
                        dialog.SetSQL(c.RecordsetSQL());
                    },
                    [&] {
                        c.SetConnectionString(dialog.ConnectionString());
                        c.SetRecordsetRefreshRate(dialog.RefreshRate());
                        c.SetRecordsetSQL(dialog.SQL());
                    });
                // Only a database connection is reopened after an edit, first its connection and
                // then its recordset, and only when the dialog closed with OK.
                if (changed) {
                    c.OpenConnection();
                    c.OpenRecordset();
                }
            } else if (tab == TabExcel) {
                frmExcelConnection dialog;
                dialog.SetActivePresentationName(FullNameOf(presentation_));
                editIn(
                    dialog,
                    [&] {
                        dialog.SetExcelFileString(c.ConnectionFileString());
                        dialog.SetExcelSheet(c.ConnectionSheet());
                        dialog.SetExcelRange(c.ConnectionRange());
                        dialog.SetFirstRowFieldNames(c.ConnectionFirstRowFieldNames());
                    },
                    [&] {
                        c.SetConnectionFileString(dialog.ExcelFileString());
                        c.SetConnectionSheet(dialog.ExcelSheet());
                        c.SetConnectionRange(dialog.ExcelRange());
                        c.SetConnectionFirstRowFieldNames(dialog.FirstRowFieldNames());
                    });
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

bool frmSlideShowPropertyPageWindow::ConfirmDelete(const clsConnection& connection) const
{
    // The deck's shapes that OK unlinks: a deleted number is never handed out again in this display.
    clsPresentation::LinkedShapes linked;
    vb::Steps s;
    s([&] { linked = presentation_->ShapesLinkedTo(connection.ConnectionTagNumber()); });
    QString text = QStringLiteral("Delete the connection \"%1\"?").arg(ListName(connection));
    // The wording follows the counts. 1 shape on 1 slide gives "1 shape on 1 slide is linked to it
    // and will lose its link"; 3 shapes on 2 slides gives "3 shapes on 2 slides are linked to it
    // and will lose their link".
    if (linked.shapes > 0)
        text += QStringLiteral("\r\n%1 on %2 %3 linked to it and will lose %4 link when you click OK.")
                    .arg(linked.shapes == 1 ? QStringLiteral("1 shape") : QStringLiteral("%1 shapes").arg(linked.shapes),
                         linked.slides == 1 ? QStringLiteral("1 slide") : QStringLiteral("%1 slides").arg(linked.slides),
                         linked.shapes == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                         linked.shapes == 1 ? QStringLiteral("its") : QStringLiteral("their"));
    else
        text += QStringLiteral("\r\nNo shape is linked to it.");
    // Only Yes confirms; any other answer keeps the connection.
    return ShowMessage(text, shell::vbYesNo | shell::vbQuestion) == shell::vbYes;
}

void frmSlideShowPropertyPageWindow::cmdDelete_Click(int tab)
{
    vb::Steps s;
    const int p = SelectedPosition(tab);
    if (p >= 0) {
        const int at = FindInWorkingSet(TagList_[tab]->item(p)->text());
        // Declining returns before EnableButtons and leaves the lists unchanged.
        if (at >= 0 && !ConfirmDelete(*workingSet_[static_cast<std::size_t>(at)]))
            return;
        // An entry not found in workingSet_ is neither confirmed nor removed; only the selection
        // is reset below.
        if (at >= 0) {
            const int number = NumberValue(workingSet_[static_cast<std::size_t>(at)]->ConnectionTagNumber());
            // The number is recorded so that NewConnectionTagNumber never hands it out again while
            // this page is open.
            if (number >= 0)
                deletedNumbers_.insert(number);
            storedValues_.erase(workingSet_[static_cast<std::size_t>(at)].get());
            workingSet_.erase(workingSet_.begin() + at);
            // Both lists lose the same row, which keeps them aligned.
            delete ConnectionList_[tab]->takeItem(p);
            delete TagList_[tab]->takeItem(p);
        }
        const int count = ConnectionList_[tab]->count();
        // The selection stays at the same row, or moves to the new last row. Deleting row 2 of
        // three lines leaves two lines and selects row 1; deleting the only line selects nothing.
        Select(tab, p + 1 > count ? count - 1 : p);
    }
    EnableButtons(tab);
}

void frmSlideShowPropertyPageWindow::TabStrip1_Click()
{
    // The tab bar counts from 0 and the pages from TabTextFiles, hence the plus one.
    const int selected = TabStrip1_->currentIndex() + 1;
    // A repeated signal for the tab already shown does nothing.
    if (selected < TabTextFiles || selected > TabExcel || selected == currentTab_)
        return;
    // A focus on the page that goes away (Alt and a tab's letter) moves to the tabs, not past them.
    QWidget* focus = focusWidget();
    // Checked before the swap, while the old frame is still visible.
    const bool focusLeaves = focus && Frame1_[currentTab_]->isAncestorOf(focus);
    Frame1_[selected]->show();
    Frame1_[currentTab_]->hide();
    currentTab_ = selected;
    if (focusLeaves)
        TabStrip1_->setFocus(Qt::OtherFocusReason);
}

bool frmSlideShowPropertyPageWindow::SaveConnections()
{
    vb::Steps s;
    ConnectionCollection list;
    // Maps the number of each entry never edited since it was read to its original tag text.
    std::map<QString, QString> unedited;
    for (const auto& c : workingSet_) {
        // The collection is keyed by connection number.
        s([&] { list.Add(c->ConnectionTagNumber(), c); });
        const auto stored = storedValues_.find(c.get());
        if (stored != storedValues_.end())
            unedited[c->ConnectionTagNumber()] = stored->second;
    }
    // SetConnectionTags reports its own failures.
    return s.Value([&] { return presentation_->SetConnectionTags(list, unedited); }, false);
}

void frmSlideShowPropertyPageWindow::cmdClose_Click()
{
    // A failed save has been reported; the page stays open with the author's connections.
    if (!SaveConnections())
        return;
    // Only a successful save closes the page as accepted.
    done(QDialog::Accepted);
}

void frmSlideShowPropertyPageWindow::cmdCancel_Click()
{
    // Nothing is written: the working set, the deletions and the edits are dropped with the page.
    done(QDialog::Rejected);
}

} // namespace grenlow
