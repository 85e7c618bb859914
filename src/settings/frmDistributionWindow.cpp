/*
 * Builds the dialog for a presentation's distribution list: a start and a stop date-and-time and a
 * list of computer names. The constructor fills in a default period. SetActivePresentation then
 * overwrites the period and fills the list from the presentation's tags; it must be called before
 * OK, because saving goes through the presentation it holds. Add and Delete edit only the list in
 * the dialog, and EnableButtons runs after each change so that Delete follows the selection. OK
 * checks the period and writes the period and the names back through SetDistributionListTags,
 * closing the dialog only when that call succeeds.
 */
#include "settings/frmDistributionWindow.h"

#include "connections/dialogs/DialogSupport.h"
#include "model/TagLayout.h"
#include "model/TagWalks.h"
#include "model/clsPresentation.h"
#include "platform/host/Presentation.h"
#include "platform/host/Tags.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Regional.h"
#include "platform/vb/Steps.h"
#include "services/BrowseDialogs.h"
#include "settings/SettingsSupport.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace grenlow {

frmDistributionWindow::frmDistributionWindow(QWidget* parent) : CancellableDialog(parent)
{
    setObjectName(QStringLiteral("frmDistribution"));
    MakeResizableDialog(*this);

    lblStartDate_ = Named(new QLabel(this), QStringLiteral("lblStartDate"));
    txtStartDate_ = Named(new QDateEdit(this), QStringLiteral("txtStartDate"));
    txtStartTime_ = Named(new QTimeEdit(this), QStringLiteral("txtStartTime"));
    lblStopDate_ = Named(new QLabel(this), QStringLiteral("lblStopDate"));
    txtStopDate_ = Named(new QDateEdit(this), QStringLiteral("txtStopDate"));
    txtStopTime_ = Named(new QTimeEdit(this), QStringLiteral("txtStopTime"));
    // Dates and times are shown in the user's regional short-date and long-time patterns.
    for (QDateEdit* d : {txtStartDate_, txtStopDate_}) {
        d->setDisplayFormat(vb::Regional::ShortDatePattern());
        d->setCalendarPopup(true);
    }
    for (QTimeEdit* t : {txtStartTime_, txtStopTime_})
        t->setDisplayFormat(vb::Regional::LongTimePattern());
    DistributionList_ = Named(new QListWidget(this), QStringLiteral("DistributionList"));
    DistributionList_->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdNew_ = Named(new QPushButton(this), QStringLiteral("cmdNew"));
    cmdDelete_ = Named(new QPushButton(this), QStringLiteral("cmdDelete"));
    cmdClose_ = Named(new QPushButton(this), QStringLiteral("cmdClose"));
    cmdCancel_ = Named(new QPushButton(this), QStringLiteral("cmdCancel"));
    SetCancelButton(cmdCancel_);
    // With auto-default off, Enter keeps pressing OK even while one of these buttons has the
    // focus.
    for (QPushButton* b : {cmdNew_, cmdDelete_, cmdCancel_})
        b->setAutoDefault(false);
    cmdClose_->setDefault(true);

    auto* period = new QGridLayout;
    AddGridRows(period, {{lblStartDate_, txtStartDate_, txtStartTime_}, {lblStopDate_, txtStopDate_, txtStopTime_}});
    auto* list = ListWithSide(DistributionList_, TopAlignedColumn({cmdNew_, cmdDelete_}));
    auto* bottom = RightAlignedRow({cmdClose_, cmdCancel_});
    auto* all = new QVBoxLayout(this);
    all->addLayout(period);
    all->addLayout(list, 1);
    all->addLayout(bottom);

    connect(cmdNew_, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    OnChoice(DistributionList_, [this] { EnableButtons(); });

    // Load.
    vb::Steps s;
    setWindowTitle(QStringLiteral("Set distribution list"));
    lblStartDate_->setText(QStringLiteral("&Start:"));
    lblStopDate_->setText(QStringLiteral("Sto&p:"));
    lblStartDate_->setBuddy(txtStartDate_);
    lblStopDate_->setBuddy(txtStopDate_);
    cmdNew_->setText(QStringLiteral("&Add"));
    cmdDelete_->setText(QStringLiteral("&Delete"));
    cmdClose_->setText(QStringLiteral("OK"));
    cmdCancel_->setText(QStringLiteral("Cancel"));
    // The size comes from the size hints after the captions are set, so that the hints take the
    // texts into account.
    setMinimumSize(minimumSizeHint());
    resize(sizeHint());
    s([&] { CentreOnScreen(this); });

    // The next full hour, for two hours.
    const QDateTime now = vb::Now();
    // The minutes are dropped and one hour is added. For example, 14:37 gives a start of 15:00,
    // and 23:20 gives 00:00 on the next day because addSecs carries over the date.
    const QDateTime start = QDateTime(now.date(), QTime(now.time().hour(), 0)).addSecs(3600);
    ShowDateTime(txtStartDate_, txtStartTime_, start);
    // 120 * 60 seconds makes the stop two hours after the start; with a start of 15:00 the stop is
    // 17:00.
    ShowDateTime(txtStopDate_, txtStopTime_, start.addSecs(120 * 60));
    EnableButtons();
}

frmDistributionWindow::~frmDistributionWindow() = default;

void frmDistributionWindow::ShowDateTime(QDateEdit* date, QTimeEdit* time, const QDateTime& value)
{
    date->setDate(value.date());
    time->setTime(value.time());
}

void frmDistributionWindow::SetActivePresentation(std::shared_ptr<clsPresentation> presentation)
{
    presentation_ = std::move(presentation);
    vb::Steps s;
    std::shared_ptr<host::Tags> tags;
    // If the tags cannot be fetched, tags stays null and the loop below does not run, so the
    // defaults are kept.
    s([&] { tags = presentation_->ActivePresentation()->Tags(); });
    // Tags are numbered from 1, and the count is read again on every pass inside a step.
    for (int i = 1; tags && s.If([&] { return i <= tags->Count(); }); ++i) {
        TagEntry tag;
        // A tag that cannot be read is skipped, and the remaining tags are still read.
        if (!ReadTagAt(s, *tags, i, &tag))
            continue;
        const QString& name = tag.name;
        const QString& value = tag.value;
        if (TagMatches(name, tagkey::DistributionComputer))
            DistributionList_->addItems(ParseDistributionComputers(value));
        // A value that is no date and time leaves the pickers as they are.
        if (TagMatches(name, tagkey::DistributionStart))
            s([&] { ShowDateTime(txtStartDate_, txtStartTime_, vb::CDate(QVariant(value))); });
        if (TagMatches(name, tagkey::DistributionStop))
            s([&] { ShowDateTime(txtStopDate_, txtStopTime_, vb::CDate(QVariant(value))); });
    }
    // Selecting the first name lets Delete be used at once.
    if (DistributionList_->count() > 0)
        DistributionList_->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    EnableButtons();
}

void frmDistributionWindow::Show(int style)
{
    if (style == 1)
        RunModal(*this);
    else
        show();
}

void frmDistributionWindow::EnableButtons()
{
    cmdNew_->setEnabled(true);
    cmdDelete_->setEnabled(SelectedRow(DistributionList_) >= 0);
}

QDateTime frmDistributionWindow::StartValue() const
{
    // The pickers' date and time are joined into one value; the result is invalid when either part
    // is.
    return QDateTime(txtStartDate_->date(), txtStartTime_->time());
}

QDateTime frmDistributionWindow::StopValue() const
{
    return QDateTime(txtStopDate_->date(), txtStopTime_->time());
}

void frmDistributionWindow::cmdNew_Click()
{
    vb::Steps s;
    QString name;
    s([&] {
        const QString title = QStringLiteral("Select a computer on which the presentation will be shown.");
        // A browser set through SetComputerBrowser is used in place of BrowseForComputer. If the
        // browse fails, name stays empty.
        name = browser_ ? browser_(this, title) : BrowseForComputer(this, title);
    });
    // An empty name, from a cancel or a failed browse, adds nothing.
    if (!name.isEmpty()) {
        bool known = false;
        for (int i = 0; i < DistributionList_->count(); ++i) {
            // The comparison is exact and case-sensitive. When the name is already listed, the
            // existing row is selected instead of adding a second copy.
            if (DistributionList_->item(i)->text() == name) {
                DistributionList_->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
                ShowMessage(QStringLiteral("This computer was already added to the distrubtion list."),
                            shell::vbInformation);
                known = true;
                break;
            }
        }
        if (!known) {
            DistributionList_->addItem(name);
            DistributionList_->setCurrentRow(DistributionList_->count() - 1, QItemSelectionModel::ClearAndSelect);
        }
    }
    EnableButtons();
}

void frmDistributionWindow::cmdDelete_Click()
{
    const int i = SelectedRow(DistributionList_);
    if (i >= 0) {
        // takeItem gives up ownership of the item, so the item is deleted here.
        delete DistributionList_->takeItem(i);
        const int count = DistributionList_->count();
        // For example, deleting row 2 of 3 leaves 2 rows, and row 1 is selected. Deleting row 0 of
        // 3 selects row 0, the item that moved up. Deleting the only row gives -1.
        const int next = i + 1 > count ? count - 1 : i;
        if (next < 0) {
            // With no row left, both the selection and the current row are cleared, so
            // EnableButtons disables Delete.
            DistributionList_->clearSelection();
            DistributionList_->setCurrentRow(-1);
        } else {
            DistributionList_->setCurrentRow(next, QItemSelectionModel::ClearAndSelect);
        }
    }
    EnableButtons();
}

void frmDistributionWindow::cmdClose_Click()
{
    const QDateTime start = StartValue();
    const QDateTime stop = StopValue();
    bool valid = true;
    // Both dates are checked before returning, so the author sees every problem at once.
    if (!start.isValid()) {
        ShowMessage(QStringLiteral("No valid start date specified. Please specify date and time."), shell::vbExclamation);
        valid = false;
    }
    if (!stop.isValid()) {
        ShowMessage(QStringLiteral("No valid end date specified. Please specify date and time."), shell::vbExclamation);
        valid = false;
    }
    // Start and stop are compared only when both are valid; a stop equal to the start is accepted.
    if (valid && start > stop) {
        ShowMessage(QStringLiteral("End date must be greater than the start date."), shell::vbExclamation);
        valid = false;
    }
    if (!valid)
        return;
    // A failed save has been reported; the dialog stays open with the author's values.
    if (!SaveDistributionList())
        return;
    done(QDialog::Accepted);
}

bool frmDistributionWindow::SaveDistributionList()
{
    QStringList names;
    // The names are saved in the order the list shows them.
    for (int i = 0; i < DistributionList_->count(); ++i)
        names << DistributionList_->item(i)->text();
    // SetDistributionListTags reports its own failures.
    return presentation_->SetDistributionListTags(StartValue(), StopValue(), names);
}

void frmDistributionWindow::cmdCancel_Click()
{
    // Nothing is written to the presentation; its distribution tags stay as they were.
    done(QDialog::Rejected);
}

} // namespace grenlow
