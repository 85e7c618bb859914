#include "settings/frmSlidePropertyPageWindow.h"

#include "connections/clsConnection.h"
#include "connections/dialogs/DialogSupport.h"
#include "connections/dialogs/UpDownControl.h"
#include "model/TagLayout.h"
#include "model/clsPresentation.h"
#include "model/clsshape.h"
#include "model/modShapeFunctions.h"
#include "platform/host/Constants.h"
#include "platform/host/Presentation.h"
#include "platform/host/Shape.h"
#include "platform/host/Tags.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Steps.h"
#include "services/AddinSession.h"
#include "services/modDebug.h"
#include "services/modGraph.h"
#include "settings/SettingsSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <array>
#include <optional>

namespace grenlow {

namespace {

constexpr int TabGeneral = 1;
constexpr int TabScrolling = 2;

// The connection number as an index 0..999; -1 when it is none.
int NumberIndex(const QString& number)
{
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= MaxConnections ? n : -1;
}

vb::VbError NoConnectionSelected()
{
    return vb::VbError(vb::err::SubscriptOutOfRange, QStringLiteral("frmSlidePropertyPage"),
                       QStringLiteral("Subscript out of range"));
}

// The whole number a step box holds (regional settings, halves to the even one), when it is one
// within the range.
std::optional<std::int32_t> BoxValue(const QLineEdit* box, int minimum, int maximum)
{
    // Text that is no number is an answer here, not a failing step: nothing to trace.
    return vb::BoundaryValue([&]() -> std::optional<std::int32_t> {
        const std::int32_t value = vb::CLng(QVariant(box->text()));
        if (value >= minimum && value <= maximum)
            return value;
        return std::nullopt;
    }, std::optional<std::int32_t>());
}

} // namespace

frmSlidePropertyPageWindow::frmSlidePropertyPageWindow(QWidget* parent) : CancellableDialog(parent)
{
    setObjectName(QStringLiteral("frmSlidePropertyPage"));
    MakeResizableDialog(*this);

    TabStrip1_ = Named(new QTabBar(this), QStringLiteral("TabStrip1"));
    TabStrip1_->addTab(QStringLiteral("General"));
    TabStrip1_->addTab(QStringLiteral("Scrolling"));

    chkHideWhenNoData_ = Named(new QCheckBox(this), QStringLiteral("chkHideWhenNoData"));
    chkRefreshLinkedObjects_ = Named(new QCheckBox(this), QStringLiteral("chkRefreshLinkedObjects"));
    ConnectionList_ = Named(new QListWidget(this), QStringLiteral("ConnectionList"));
    ConnectionList_->setSelectionMode(QAbstractItemView::SingleSelection);
    chkScrollingEnabled_ = Named(new QCheckBox(this), QStringLiteral("chkScrollingEnabled"));
    chkScrollingEnabled_->setEnabled(false);
    frmScrollStep_ = Named(new QGroupBox(this), QStringLiteral("frmScrollStep"));
    lblScrollStep_ = Named(new QLabel(frmScrollStep_), QStringLiteral("lblScrollStep"));
    txtScrollStep_ = Named(new QLineEdit(frmScrollStep_), QStringLiteral("txtScrollStep"));
    UpDown1_ = Named(new UpDownControl(frmScrollStep_), QStringLiteral("UpDown1"));
    UpDown1_->SetRange(1, 9999);
    lblScrollTime_ = Named(new QLabel(frmScrollStep_), QStringLiteral("lblScrollTime"));
    txtScrollTime_ = Named(new QLineEdit(frmScrollStep_), QStringLiteral("txtScrollTime"));
    UpDown2_ = Named(new UpDownControl(frmScrollStep_), QStringLiteral("UpDown2"));
    UpDown2_->SetRange(100, 60000);
    UpDown2_->SetIncrement(100);
    lblRefreshRateUnits_ = Named(new QLabel(frmScrollStep_), QStringLiteral("lblRefreshRateUnits"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblScrollStep_, txtScrollStep_, UpDown1_, lblScrollTime_,
                                                      txtScrollTime_, UpDown2_, lblRefreshRateUnits_})
        w->setEnabled(false);
    cmdClose_ = Named(new QPushButton(this), QStringLiteral("cmdClose"));
    cmdClose_->setDefault(true);
    cmdCancel_ = Named(new QPushButton(this), QStringLiteral("cmdCancel"));
    SetCancelButton(cmdCancel_);
    cmdCancel_->setAutoDefault(false);

    // The step boxes with their arrows right beside them, the unit after the time.
    auto* grid = new QGridLayout(frmScrollStep_);
    grid->addWidget(lblScrollStep_, 0, 0);
    grid->addLayout(UpDown1_->BesideBox(txtScrollStep_, 5), 0, 1);
    grid->addWidget(lblScrollTime_, 1, 0);
    QHBoxLayout* time = UpDown2_->BesideBox(txtScrollTime_, 5);
    time->insertSpacing(2, 6);
    time->insertWidget(3, lblRefreshRateUnits_);
    grid->addLayout(time, 1, 1);
    grid->setColumnStretch(1, 1);

    // Each tab's controls on a page of their own inside one frame, as a tab control shows them: the
    // General page holds its two boxes at the top, the Scrolling page the list, which takes the
    // spare room, with the connection's settings beside it.
    auto* pages = Named(new QFrame(this), QStringLiteral("TabPages"));
    pages->setFrameShape(QFrame::StyledPanel);
    generalPage_ = Named(new QWidget(pages), QStringLiteral("GeneralPage"));
    scrollingPage_ = Named(new QWidget(pages), QStringLiteral("ScrollingPage"));
    chkHideWhenNoData_->setParent(generalPage_);
    chkRefreshLinkedObjects_->setParent(generalPage_);
    auto* general = new QVBoxLayout(generalPage_);
    general->addWidget(chkHideWhenNoData_);
    general->addWidget(chkRefreshLinkedObjects_);
    general->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{ConnectionList_, chkScrollingEnabled_, frmScrollStep_})
        w->setParent(scrollingPage_);
    auto* scrolling = ListWithSide(ConnectionList_, TopAlignedColumn({chkScrollingEnabled_, frmScrollStep_}));
    scrollingPage_->setLayout(scrolling);
    auto* stack = new QGridLayout(pages);
    stack->addWidget(generalPage_, 0, 0);
    stack->addWidget(scrollingPage_, 0, 0);

    auto* bottom = RightAlignedRow({cmdClose_, cmdCancel_});

    auto* all = new QVBoxLayout(this);
    all->setSpacing(0);
    all->addWidget(TabStrip1_);
    all->addWidget(pages, 1);
    all->addSpacing(8);
    all->addLayout(bottom);

    connect(TabStrip1_, &QTabBar::currentChanged, this, [this] { ShowTab(); });
    OnChoice(ConnectionList_, [this] { ShowConnectionSettings(); });
    connect(chkScrollingEnabled_, &QCheckBox::stateChanged, this, [this] { EnableScrollControls(); });
    OnFocusLeft(chkHideWhenNoData_, [this] { StoreFlags(); });
    OnFocusLeft(chkRefreshLinkedObjects_, [this] { StoreFlags(); });
    // Scrolling switched on or off by the author is that connection's setting at once.
    connect(chkScrollingEnabled_, &QCheckBox::toggled, this, [this] {
        // Switched by the author, both boxes now hold the connection's values.
        if (!showingSettings_)
            stepChanged_ = timeChanged_ = true;
        StoreConnectionSettings();
    });
    OnFocusLeft(chkScrollingEnabled_, [this] { EnableScrollControls(); });
    connect(txtScrollStep_, &QLineEdit::textChanged, this, [this] {
        if (!showingSettings_)
            stepChanged_ = true;
        StoreConnectionSettings();
    });
    connect(txtScrollTime_, &QLineEdit::textChanged, this, [this] {
        if (!showingSettings_)
            timeChanged_ = true;
        StoreConnectionSettings();
    });
    // Leaving a box checks it, unless the focus goes to OK (which checks it itself) or to Cancel, or
    // the box was hidden by a tab switch (OK checks it then).
    for (QLineEdit* box : {txtScrollStep_, txtScrollTime_}) {
        OnFocusLeft(box, [this, box] {
            QWidget* next = QApplication::focusWidget();
            if (next != cmdClose_ && next != cmdCancel_ && box->isVisibleTo(this))
                RefuseBox(box);
        });
    }
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmSlidePropertyPageWindow::~frmSlidePropertyPageWindow() = default;

void frmSlidePropertyPageWindow::SetActivePresentation(std::shared_ptr<clsPresentation> presentation)
{
    presentation_ = std::move(presentation);
}

void frmSlidePropertyPageWindow::SetConnections(std::shared_ptr<ConnectionCollection> connections)
{
    connections_ = std::move(connections);
}

void frmSlidePropertyPageWindow::SetSlideIndex(double slideIndex)
{
    slideIndex_ = slideIndex;
}

std::shared_ptr<host::Slide> frmSlidePropertyPageWindow::Slide() const
{
    return presentation_->ActivePresentation()->Slides()->Item(static_cast<int>(vb::RoundHalfEven(slideIndex_)));
}

bool frmSlidePropertyPageWindow::ManualAdvance() const
{
    return presentation_->ActivePresentation()->SlideShowSettings()->AdvanceMode() == host::ppSlideShowManualAdvance;
}

void frmSlidePropertyPageWindow::Show(int style)
{
    Load();
    Activate();
    if (style == 1)
        RunModal(*this);
    else
        show();
}

void frmSlidePropertyPageWindow::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    vb::Steps s;

    setWindowTitle(QStringLiteral("Slide properties"));
    // Alt and the underlined letter reach every tab and control; a label's letter its box.
    TabStrip1_->setTabText(0, QStringLiteral("&General"));
    TabStrip1_->setTabText(1, QStringLiteral("&Scrolling"));
    chkHideWhenNoData_->setText(
        QStringLiteral("&Hide this slide when there is no information from the data connection(s)."));
    chkRefreshLinkedObjects_->setText(
        QStringLiteral("&Refresh linked objects automatically when the source file is changed."));
    chkScrollingEnabled_->setText(QStringLiteral("&Enabled"));
    frmScrollStep_->setTitle(QStringLiteral("Scrolling"));
    lblScrollStep_->setText(QStringLiteral("Step si&ze:"));
    lblScrollTime_->setText(QStringLiteral("Step t&ime:"));
    lblScrollStep_->setBuddy(txtScrollStep_);
    lblScrollTime_->setBuddy(txtScrollTime_);
    lblRefreshRateUnits_->setText(QStringLiteral("milliseconds"));
    cmdClose_->setText(QStringLiteral("OK"));
    cmdCancel_->setText(QStringLiteral("Cancel"));
    SetTwipsSize(*this, 5775, 3690);
    s([&] { CentreOnScreen(this); });

    ShowTab();

    slideProperties_ = clsSlide();
    std::shared_ptr<host::Tags> tags;
    s([&] { tags = Slide()->Tags(); });
    for (int i = 1; tags && s.If([&] { return i <= tags->Count(); }); ++i) {
        if (s.If([&] { return TagMatches(tags->Name(i), tagkey::SlideProperties); }))
            s([&] { slideProperties_.SetTagString(tags->Value(i)); });
    }

    if (presentation_ && connections_ && slideIndex_ > -1) {
        connectionsCopy_.clear();
        for (const auto& [key, connection] : *connections_)
            connectionsCopy_.push_back(connection);

        defaultScrollStep_ = 1;
        for (int i = 1; tags && s.If([&] { return i <= tags->Count(); }); ++i) {
            QString name;
            if (s([&] { name = tags->Name(i); }) && TagMatches(name, tagkey::ScrollStep))
                s([&] { slideProperties_.AddScrollInfo(TagSuffix(name, tagkey::ScrollStep), tags->Value(i)); });
        }

        // The connections the slide's data shapes use, and the largest row a text field shows.
        std::array<bool, MaxConnections + 1> used{};
        // The shapes inside groups too.
        std::vector<std::shared_ptr<host::Shape>> shapes;
        s([&] { shapes = host::AllShapes(*Slide()->Shapes()); });
        for (const auto& shape : shapes) {
            clsshape wrapper;
            if (!s([&] { wrapper.SetShapeItem(shape); }))
                continue;
            const LinkKind kind = wrapper.SourceType();
            if (kind == LinkKind::TextField && wrapper.Row() > defaultScrollStep_)
                defaultScrollStep_ = wrapper.Row();
            if (!wrapper.GrenlowEnabled())
                continue;
            const int n = NumberIndex(wrapper.ConnectionTagNumber());
            if (n < 0)
                continue;
            if ((kind == LinkKind::TextField || kind == LinkKind::DataObject) && !wrapper.ColumnName().isEmpty()
                && wrapper.Row() > 0)
                used[static_cast<std::size_t>(n)] = true;
            else if (kind == LinkKind::Graph)
                used[static_cast<std::size_t>(n)] = true;
        }

        listedConnections_.clear();
        for (const auto& connection : connectionsCopy_) {
            const int n = connection ? NumberIndex(connection->ConnectionTagNumber()) : -1;
            if (n >= 0 && used[static_cast<std::size_t>(n)]) {
                ConnectionList_->addItem(connection->ConnectionDescription());
                listedConnections_.push_back(connection);
            }
        }
        if (ConnectionList_->count() > 0)
            ConnectionList_->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);

        if (s.If([&] { return ManualAdvance(); })) {
            lblScrollTime_->setEnabled(false);
            txtScrollTime_->setEnabled(false);
            UpDown2_->setEnabled(false);
        }
    }

    UpDown1_->SetBuddy(txtScrollStep_);
    UpDown2_->SetBuddy(txtScrollTime_);
}

void frmSlidePropertyPageWindow::Activate()
{
    ShowConnectionSettings();
    EnableScrollControls();
}

void frmSlidePropertyPageWindow::ShowTab()
{
    const int tab = TabStrip1_->currentIndex() + 1;
    // A focus on the page that goes away (Alt and a tab's letter) moves to the tabs, not past them.
    QWidget* focus = focusWidget();
    const bool focusLeaves = focus && (tab == TabGeneral ? scrollingPage_ : generalPage_)->isAncestorOf(focus);
    generalPage_->setVisible(tab == TabGeneral);
    scrollingPage_->setVisible(tab == TabScrolling);
    if (focusLeaves)
        TabStrip1_->setFocus(Qt::OtherFocusReason);
    chkHideWhenNoData_->setVisible(tab == TabGeneral);
    chkRefreshLinkedObjects_->setVisible(tab == TabGeneral);
    chkScrollingEnabled_->setVisible(tab == TabScrolling);
    ConnectionList_->setVisible(tab == TabScrolling);
    frmScrollStep_->setVisible(tab == TabScrolling);

    if (!connections_ || connections_->Count() == 0) {
        chkHideWhenNoData_->setEnabled(false);
        ConnectionList_->setEnabled(false);
        frmScrollStep_->setEnabled(false);
    } else {
        chkScrollingEnabled_->setEnabled(true);
        chkHideWhenNoData_->setEnabled(true);
        ConnectionList_->setEnabled(true);
        frmScrollStep_->setEnabled(true);
    }
}

QString frmSlidePropertyPageWindow::SelectedConnectionNumber() const
{
    const int row = SelectedRow(ConnectionList_);
    if (row < 0 || row >= static_cast<int>(listedConnections_.size()))
        throw NoConnectionSelected();
    return listedConnections_[static_cast<std::size_t>(row)]->ConnectionTagNumber();
}

void frmSlidePropertyPageWindow::ShowConnectionSettings()
{
    showingSettings_ = true;
    stepChanged_ = timeChanged_ = false;
    vb::Steps s;
    QString number;
    s([&] { number = SelectedConnectionNumber(); });
    chkHideWhenNoData_->setChecked(slideProperties_.HideWhenNoData() != 0);
    chkRefreshLinkedObjects_->setChecked(slideProperties_.RefreshLinkedObjects() != 0);
    if (s.If([&] { return slideProperties_.ScrollEnabled(number); })) {
        chkScrollingEnabled_->setChecked(true);
        s([&] { txtScrollStep_->setText(QString::number(slideProperties_.ScrollStep(number))); });
        s([&] { txtScrollTime_->setText(QString::number(slideProperties_.ScrollTime(number))); });
    } else {
        // Stored values of a connection that does not scroll are not shown.
        chkScrollingEnabled_->setChecked(false);
        txtScrollStep_->setText(vb::CStr(QVariant(defaultScrollStep_)));
        txtScrollTime_->setText(QStringLiteral("3000"));
    }
    showingSettings_ = false;
}

void frmSlidePropertyPageWindow::EnableScrollControls()
{
    vb::Steps s;
    const bool on = chkScrollingEnabled_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblScrollStep_, txtScrollStep_, UpDown1_, lblRefreshRateUnits_})
        w->setEnabled(on);
    const bool time = on && s.If([&] { return !ManualAdvance(); });
    for (QWidget* w : std::initializer_list<QWidget*>{lblScrollTime_, txtScrollTime_, UpDown2_})
        w->setEnabled(time);
}

void frmSlidePropertyPageWindow::StoreFlags()
{
    if (showingSettings_)
        return;
    slideProperties_.SetHideWhenNoData(chkHideWhenNoData_->isChecked() ? 1 : 0);
    slideProperties_.SetRefreshLinkedObjects(chkRefreshLinkedObjects_->isChecked() ? 1 : 0);
}

void frmSlidePropertyPageWindow::StoreConnectionSettings()
{
    if (showingSettings_)
        return;
    vb::Steps s;
    QString number;
    if (!s([&] { number = SelectedConnectionNumber(); }))
        return;
    s([&] { slideProperties_.SetScrollEnabled(number, chkScrollingEnabled_->isChecked()); });
    // Whether scrolling is on or off. A box that holds no number in range (yet: the author may be
    // typing) leaves the stored value as it was.
    if (const auto step = BoxValue(txtScrollStep_, MinScrollStep, MaxScrollStep))
        s([&] { slideProperties_.SetScrollStep(number, *step); });
    if (const auto time = BoxValue(txtScrollTime_, MinScrollTime, MaxScrollTime))
        s([&] { slideProperties_.SetScrollTime(number, *time); });
}

bool frmSlidePropertyPageWindow::RefuseBox(QLineEdit* box)
{
    // A disabled box is not the author's to fix (scrolling off, or timed by the show's own advance),
    // and a value the author has not changed (one stored in the deck) is kept as it is.
    if (!box->isEnabled() || !(box == txtScrollStep_ ? stepChanged_ : timeChanged_))
        return false;
    const bool step = box == txtScrollStep_;
    if (step ? BoxValue(box, MinScrollStep, MaxScrollStep) : BoxValue(box, MinScrollTime, MaxScrollTime))
        return false;
    ShowMessage(step ? QStringLiteral("Please enter a step size from %1 to %2 rows.").arg(MinScrollStep).arg(MaxScrollStep)
                     : QStringLiteral("Please enter a step time from %1 to %2 milliseconds.")
                           .arg(MinScrollTime)
                           .arg(MaxScrollTime),
                shell::vbExclamation);
    if (TabStrip1_->currentIndex() + 1 != TabScrolling)
        TabStrip1_->setCurrentIndex(TabScrolling - 1);
    // Back to the box once the focus change that got here has finished.
    QMetaObject::invokeMethod(
        box,
        [box] {
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        },
        Qt::QueuedConnection);
    return true;
}

bool frmSlidePropertyPageWindow::SaveSlideTags()
{
    vb::Steps s([this](const vb::VbError& e) {
        vb::NoteLastError(e);
        if (presentation_)
            presentation_->Session().ReportError(e.Description(), e.Number(), e.Source());
    });
    // SetSlideTags reports its own failures.
    return s.Value([&] {
        return presentation_->SetSlideTags(slideProperties_,
                                           static_cast<std::int16_t>(vb::CInt(QVariant(slideIndex_))));
    }, false);
}

void frmSlidePropertyPageWindow::RefillGraphs()
{
    vb::Steps s;
    std::shared_ptr<host::Slide> slide;
    std::vector<std::shared_ptr<host::Shape>> shapes;
    s([&] {
        slide = Slide();
        shapes = host::AllShapes(*slide->Shapes()); // the charts inside groups too
    });
    for (const auto& shape : shapes) {
        clsshape wrapper;
        if (!s([&] { wrapper.SetShapeItem(shape); }))
            continue;
        if (wrapper.SourceType() != LinkKind::Graph)
            continue;
        const QString number = wrapper.ConnectionTagNumber();
        if (!connections_ || !s.If([&] { return connections_->Exists(number); }))
            continue;
        s([&] {
            const auto connection = connections_->Item(number);
            if (SlideScrollEnabled(slide, number))
                FillGraphDatasheetRow(shape, *connection, 1);
            else
                FillGraphDatasheet(shape, *connection);
        });
    }
}

void frmSlidePropertyPageWindow::cmdClose_Click()
{
    // A check box whose state changed reaches the settings when the focus leaves it; OK pressed
    // with Enter leaves the focus where it is, so the change is taken here.
    QWidget* focus = focusWidget();
    if (focus == chkHideWhenNoData_ || focus == chkRefreshLinkedObjects_)
        StoreFlags();
    // A value out of range is not taken: the page stays open at the box.
    if (RefuseBox(txtScrollStep_) || RefuseBox(txtScrollTime_))
        return;
    // A failed save has been reported; the page stays open with the author's values.
    if (!SaveSlideTags())
        return;
    RefillGraphs();
    done(QDialog::Accepted);
}

void frmSlidePropertyPageWindow::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

} // namespace grenlow
