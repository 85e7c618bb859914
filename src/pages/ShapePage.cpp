/*
 * Base dialog of the shape property pages. TakeSelection comes first: it keeps the presentation,
 * reads the host selection and makes one clsshape wrapper per selected shape, which the subclass's
 * prepare callback sets up. Subclasses build their frames, then call LayOutColumn (or
 * CreatePreview, CreateButtons and ButtonRow themselves) and SizeFromDesign; the buttons dispatch
 * to the subclass's Click overrides. The No preview box is copied from the session and stored back
 * on OK, and toggling it either empties the preview or calls the subclass's GetPreview. Clear
 * marks the wrappers cleared until RestoreKindAfterClear gives them a kind again.
 */
#include "pages/ShapePage.h"

#include "model/clsPresentation.h"
#include "model/clsshape.h"
#include "model/modShapeFunctions.h"
#include "pages/PageSupport.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/AddinSession.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace grenlow::pages {

ShapePage::ShapePage(QWidget* parent) : QDialog(parent)
{
    // A dialog without minimise or maximise, not in the task bar; its lists and preview grow with it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The font is set on the dialog so that every child widget inherits it.
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
}

ShapePage::~ShapePage() = default;

void ShapePage::ShowPage(int style)
{
    CentreOnScreen(this);
    // show() returns at once; exec() runs its own event loop until done() hides the page.
    if (style == 1)
        exec();
    else
        show();
}

void ShapePage::TakeSelection(std::shared_ptr<clsPresentation> presentation,
                              const std::function<void(clsshape&)>& prepare)
{
    // Each s(...) step stands alone: a failing step is skipped and the steps after it still run,
    // so a wrapper is added even when SetShapeItem fails.
    vb::Steps s;
    ownerPresentation_ = std::move(presentation);
    // "No preview" is a choice of the session the presentation belongs to.
    if (chkNoPreview_ && chkNoPreview_->isChecked() != (ownerPresentation_ && ownerPresentation_->Session().NoPreview))
        ApplyNoPreviewChoice();
    // A failure anywhere in this chain leaves hostSelection_ unassigned; while it is null,
    // Selected() returns no shapes.
    s([&] { hostSelection_ = ownerPresentation_->ActivePresentation()->Application()->ActiveWindow()->Selection(); });
    // Wrappers from an earlier call are dropped before the selection is wrapped again.
    shapeWrappers_.clear();
    // A selected group stands for the shapes inside it: they are what gets linked.
    for (const auto& shape : Selected()) {
        auto wrapper = std::make_shared<clsshape>();
        s([&] { wrapper->SetShapeItem(shape); });
        s([&] { prepare(*wrapper); });
        shapeWrappers_.push_back(wrapper);
    }
}

std::vector<std::shared_ptr<host::Shape>> ShapePage::Selected() const
{
    if (!hostSelection_)
        return {};
    vb::Steps s;
    // SelectedShapes flattens the groups; a failure while reading the range gives an empty list.
    return s.Value([&] { return SelectedShapes(*hostSelection_->ShapeRange()); }, std::vector<std::shared_ptr<host::Shape>>());
}

void ShapePage::RestoreKindAfterClear(LinkKind kind)
{
    // Only the first choice after Clear rewrites the kinds; later calls find cleared_ false and
    // return at once.
    if (!cleared_)
        return;
    cleared_ = false;
    vb::Steps s;
    for (const auto& w : shapeWrappers_)
        s([&] { w->SetSourceType(kind); });
}

int ShapePage::CountSelected(const std::function<bool(host::Shape&)>& test) const
{
    vb::Steps s;
    int found = 0;
    for (const auto& shape : Selected()) {
        // Results are 0, 1 or 2: with five matching shapes the loop breaks at the third.
        if (found >= 2)
            break;
        // A shape that cannot be tested counts as found.
        if (s.Value([&] { return test(*shape); }, true))
            ++found;
    }
    return found;
}

int ShapePage::SelectedCount() const { return int(Selected().size()); }

void ShapePage::CreateButtons()
{
    cmdClear_ = Named(new QPushButton(QStringLiteral("&Clear"), this), "cmdClear");
    cmdClose_ = Named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    cmdCancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    // Close starts disabled until the page's OK rule turns it on, and is the default button; Clear
    // and Cancel are not auto-default, so Enter goes to Close even while one of them has focus.
    cmdClose_->setEnabled(false);
    cmdClose_->setDefault(true);
    cmdClose_->setAutoDefault(true);
    cmdCancel_->setAutoDefault(false);
    cmdClear_->setAutoDefault(false);
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdClear_, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

void ShapePage::CreatePreview(bool withText)
{
    frmPreview_ = Named(new QGroupBox(QStringLiteral("Preview"), this), "frmPreview");
    frmPreview_->setEnabled(false);
    auto* inside = new QVBoxLayout(frmPreview_);
    if (withText) {
        txtPreview_ = Named(new QPlainTextEdit(frmPreview_), "txtPreview");
        txtPreview_->setReadOnly(true);
        txtPreview_->setFrameShape(QFrame::NoFrame);
        // The mouse may select in it; Tab passes it by.
        txtPreview_->setFocusPolicy(Qt::ClickFocus);
        txtPreview_->setMinimumSize(Twips(4695), Twips(765));
        QPalette palette = txtPreview_->palette();
        palette.setColor(QPalette::Text, QColor(0, 0, 255));
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        txtPreview_->setPalette(palette);
        inside->addWidget(txtPreview_);
    }
    // The box has the page as its parent, outside the frame, so it stays usable while the frame is
    // disabled.
    chkNoPreview_ = Named(new QCheckBox(QStringLiteral("No pre&view"), this), "chkNoPreview");
    connect(chkNoPreview_, &QCheckBox::toggled, this, [this] { chkNoPreview_Click(); });
}

QHBoxLayout* ShapePage::ButtonRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(cmdClear_);
    row->addStretch(1);
    row->addWidget(cmdClose_);
    row->addWidget(cmdCancel_);
    return row;
}

void ShapePage::LayOutColumn(std::initializer_list<QWidget*> frames)
{
    CreatePreview();
    CreateButtons();
    auto* column = new QVBoxLayout(this);
    for (QWidget* frame : frames)
        column->addWidget(frame, frame->sizePolicy().verticalStretch());
    column->addWidget(frmPreview_, 1);
    column->addWidget(chkNoPreview_);
    column->addLayout(ButtonRow());
}

void ShapePage::SizeFromDesign(int widthTwips, int heightTwips)
{
    // The design size, or more when the fonts at hand need it; never smaller than the layout allows.
    const QSize hint = sizeHint();
    // The minimum comes from the layout; the design size in twips applies only where it exceeds
    // the hint.
    setMinimumSize(minimumSizeHint());
    resize(std::max(Twips(widthTwips), hint.width()), std::max(Twips(heightTwips), hint.height()));
}

DisplayType ShapePage::CurrentDisplayType() const
{
    return ownerPresentation_ ? ownerPresentation_->Session().CurrentDisplayType : DisplayType::Value;
}

void ShapePage::ApplyNoPreviewChoice()
{
    {
        // Blocked so that the toggled connection does not run chkNoPreview_Click; it runs exactly
        // once below.
        const QSignalBlocker block(chkNoPreview_);
        chkNoPreview_->setChecked(ownerPresentation_ && ownerPresentation_->Session().NoPreview);
    }
    chkNoPreview_Click();
}

void ShapePage::StoreNoPreviewChoice()
{
    if (chkNoPreview_ && ownerPresentation_)
        ownerPresentation_->Session().NoPreview = chkNoPreview_->isChecked();
}

bool ShapePage::PreviewOff() const
{
    // Any state other than unchecked counts as off, a partial tick too.
    return chkNoPreview_ && chkNoPreview_->checkState() != Qt::Unchecked;
}

void ShapePage::SetPreviewText(const QString& text)
{
    if (txtPreview_)
        txtPreview_->setPlainText(text);
}

void ShapePage::cmdCancel_Click()
{
    // Nothing was written: the pending values go with the page.
    done(QDialog::Rejected);
}

void ShapePage::chkNoPreview_Click()
{
    if (PreviewOff()) {
        frmPreview_->setEnabled(false);
        SetPreviewText(QString());
    } else {
        // Turning the preview back on rebuilds it at once through the subclass's GetPreview.
        frmPreview_->setEnabled(true);
        GetPreview();
    }
}

void ShapePage::ClearLinks(const std::function<void(clsshape&)>& unsetValues)
{
    for (const auto& w : shapeWrappers_) {
        unsetValues(*w);
        // Each wrapper first gets its "no value" settings, then the None kind.
        w->SetSourceType(LinkKind::None);
    }
    // From here on, RestoreKindAfterClear sets the kind again at the next choice; OK is enabled so
    // that the unlinking can be confirmed.
    MarkCleared();
    cmdClose_->setEnabled(true);
}

} // namespace grenlow::pages
