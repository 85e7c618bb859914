/*
 * Links the selected linked pictures, linked OLE objects and media clips to a column and row of a
 * connection, which names the file each shape should show. DataFieldPage supplies the connection,
 * column and row choice. This page adds a reference option that says which of folder and extension
 * the data lacks, and boxes that supply them. On opening, the option and the boxes only show the
 * shapes' common values. They reach the wrappers only when the author changes an option, leaves a
 * changed box, or browses. The preview resolves the chosen row's value into a path and, when it
 * can be read as an image, draws the file. OK writes the tags and points each linked shape at its
 * file.
 */
#include "pages/frmObjectFieldPropertyPageWindow.h"

#include "connections/clsConnection.h"
#include "connections/modPaths.h"
#include "model/clsPresentation.h"
#include "model/clsshape.h"
#include "model/modShapeFunctions.h"
#include "pages/PageSupport.h"
#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/vb/Steps.h"
#include "services/BrowseDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace grenlow {

using namespace pages;

namespace {

// The three shape types this page can relink; OK counts them to decide its state and relinks only
// them.
bool IsLinkedObjectType(int type)
{
    return type == host::msoLinkedPicture || type == host::msoLinkedOLEObject || type == host::msoMedia;
}
} // namespace

// The folder chooser defaults to BrowseForFolder; an empty result from it leaves the folder box
// alone.
frmObjectFieldPropertyPageWindow::frmObjectFieldPropertyPageWindow(QWidget* parent)
    : DataFieldPage(LinkKind::DataObject, parent), chooser_(&BrowseForFolder)
{
    setObjectName(QStringLiteral("frmObjectFieldPropertyPage"));
    CreateDataConnectionFrame(this);

    frmFile_ = Named(new QGroupBox(QStringLiteral("Linked object reference"), this), "frmFile");
    lblReferenceIntro_ =
        Named(new QLabel(QStringLiteral("The data of the selected column contains:"), frmFile_), "lblReferenceIntro");
    optFolderFilenameExtension_ = Named(
        new QRadioButton(QStringLiteral("Folder, filename &and extension"), frmFile_), "optFolderFilenameExtension");
    optFolderFilename_ = Named(new QRadioButton(QStringLiteral("Folder an&d filename"), frmFile_), "optFolderFilename");
    optFilenameExtension_ =
        Named(new QRadioButton(QStringLiteral("Filename and e&xtension"), frmFile_), "optFilenameExtension");
    optFilename_ = Named(new QRadioButton(QStringLiteral("Filename onl&y"), frmFile_), "optFilename");
    // The first option says the data holds the whole reference, so both boxes start disabled to
    // match.
    optFolderFilenameExtension_->setChecked(true);
    lblFolder_ = Named(new QLabel(QStringLiteral("&Folder:"), frmFile_), "lblFolder");
    txtFolder_ = Named(new QLineEdit(frmFile_), "txtFolder");
    cmdBrowseFolder_ = Named(new QPushButton(QStringLiteral("..."), frmFile_), "cmdBrowseFolder");
    cmdBrowseFolder_->setAutoDefault(false);
    cmdBrowseFolder_->setToolTip(QStringLiteral("Browse for the folder"));
    cmdBrowseFolder_->setFixedWidth(std::max(Twips(420), cmdBrowseFolder_->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 12));
    lblExtension_ = Named(new QLabel(QStringLiteral("&Extension:"), frmFile_), "lblExtension");
    txtExtension_ = Named(new QLineEdit(frmFile_), "txtExtension");
    txtExtension_->setMinimumWidth(Twips(1095));
    lblFolder_->setBuddy(txtFolder_);
    lblExtension_->setBuddy(txtExtension_);
    for (QWidget* w : std::initializer_list<QWidget*>{lblFolder_, txtFolder_, cmdBrowseFolder_, lblExtension_, txtExtension_})
        w->setEnabled(false);
    auto* file = new QVBoxLayout(frmFile_);
    file->addWidget(lblReferenceIntro_);
    for (auto* option : {optFolderFilenameExtension_, optFolderFilename_, optFilenameExtension_, optFilename_})
        file->addWidget(option);
    auto* boxes = new QGridLayout;
    boxes->addWidget(lblFolder_, 0, 0);
    boxes->addWidget(txtFolder_, 0, 1, 1, 2);
    boxes->addWidget(cmdBrowseFolder_, 0, 3);
    boxes->addWidget(lblExtension_, 1, 0);
    boxes->addWidget(txtExtension_, 1, 1);
    boxes->setColumnStretch(2, 1);
    file->addLayout(boxes);
    file->addStretch();

    CreatePreview(false);
    lblPreview_ = Named(new QLabel(frmPreview_), "lblPreview");
    lblPreview_->setWordWrap(true);
    lblPreview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPreview_->setMinimumSize(Twips(3855), Twips(615));
    olePreview_ = Named(new QLabel(frmPreview_), "olePreview");
    olePreview_->setAlignment(Qt::AlignCenter);
    olePreview_->setWordWrap(true);
    // The file's picture follows the preview's size instead of setting it.
    olePreview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    olePreview_->setMinimumSize(Twips(3855), Twips(3015));
    // Lets eventFilter redraw the picture whenever the label is resized.
    olePreview_->installEventFilter(this);
    // The labels join the vertical layout that CreatePreview gives the preview frame.
    auto* preview = qobject_cast<QVBoxLayout*>(frmPreview_->layout());
    preview->addWidget(lblPreview_);
    preview->addWidget(olePreview_, 1);

    CreateButtons();
    // Left: the data connection above the reference; right: the preview, which takes the spare room,
    // above "No preview"; the buttons below both.
    auto* left = new QVBoxLayout;
    left->addWidget(frmDataConnection_);
    left->addWidget(frmFile_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(frmPreview_, 1);
    right->addWidget(chkNoPreview_);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addLayout(ButtonRow());
    SizeFromDesign(9675, 5400);

    for (auto* option : {optFolderFilenameExtension_, optFolderFilename_, optFilenameExtension_, optFilename_})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Option_Click();
        });
    // Typing only marks a box as changed. Applying happens when focus leaves it (its Validate), on
    // browsing, or on OK.
    connect(txtFolder_, &QLineEdit::textChanged, this, [this] { folderChanged_ = true; });
    connect(txtExtension_, &QLineEdit::textChanged, this, [this] { extensionChanged_ = true; });
    OnFocusLeft(txtFolder_, [this] { txtFolder_Validate(); });
    OnFocusLeft(txtExtension_, [this] { txtExtension_Validate(); });
    connect(cmdBrowseFolder_, &QPushButton::clicked, this, [this] { cmdBrowseFolder_Click(); });

    setWindowTitle(QStringLiteral("Linked object property page"));
    cmdClose_->setText(QStringLiteral("OK"));
    ApplyNoPreviewChoice();
}

void frmObjectFieldPropertyPageWindow::SetActivePresentation(std::shared_ptr<clsPresentation> presentation)
{
    vb::Steps s;
    // The path is read before the presentation is moved into TakeSelection below. It is the base
    // for resolving relative file paths.
    s([&] { presentationPath_ = presentation->ActivePresentation()->FullName(); });
    TakeSelection(std::move(presentation), [](clsshape& w) { w.SetSourceType(LinkKind::DataObject); });
    FillDataConnection();

    // Returns the value when every wrapper has the same one; with no wrappers, or any difference,
    // it returns an empty string.
    auto common = [this](const QString& (clsshape::*value)() const) {
        if (shapeWrappers_.empty())
            return QString();
        const QString candidate = ((*shapeWrappers_.front()).*value)();
        for (const auto& w : shapeWrappers_)
            if (((*w).*value)() != candidate)
                return QString();
        return candidate;
    };
    const QString folder = common(&clsshape::ObjectFolder);
    const QString extension = common(&clsshape::ObjectExtension);
    // The boxes and the option show what the common values say the data lacks, for display only:
    // nothing reaches the wrappers until the author changes an option or a box, so OK alone keeps
    // every shape's own folder and extension.
    QRadioButton* option = optFolderFilenameExtension_;
    // A common folder means the data lacks the folder, so the option names only what it holds.
    // Both common gives "Filename only", only a folder gives "Filename and extension", only an
    // extension gives "Folder and filename", and neither gives the full reference.
    if (!folder.isEmpty() && !extension.isEmpty())
        option = optFilename_;
    else if (!folder.isEmpty())
        option = optFilenameExtension_;
    else if (!extension.isEmpty())
        option = optFolderFilename_;
    {
        // Blocking keeps these changes from marking the boxes as changed and from running
        // Option_Click, which would push them into the wrappers.
        const QSignalBlocker blockFolder(txtFolder_);
        const QSignalBlocker blockExtension(txtExtension_);
        const QSignalBlocker blockOption1(optFolderFilenameExtension_);
        const QSignalBlocker blockOption2(optFolderFilename_);
        const QSignalBlocker blockOption3(optFilenameExtension_);
        const QSignalBlocker blockOption4(optFilename_);
        // A value that is not common leaves the box's earlier text in place.
        if (!folder.isEmpty())
            txtFolder_->setText(folder);
        if (!extension.isEmpty())
            txtExtension_->setText(extension);
        option->setChecked(true);
    }
    // Needed because the blocked toggled signal did not update the boxes.
    OpenReferenceBoxes();
    // Resetting the flags after the setup means OK alone writes no folder or extension.
    folderChanged_ = false;
    extensionChanged_ = false;
    referenceChosen_ = false;

    s([&] { EnableOK(); });
    s([&] { GetPreview(); });
}

QString frmObjectFieldPropertyPageWindow::OptionFolder() const
{
    // The folder box counts only when the chosen option says the data lacks the folder. With
    // "Folder and filename", the folder is empty whatever the box holds.
    return optFilenameExtension_->isChecked() || optFilename_->isChecked() ? txtFolder_->text() : QString();
}

QString frmObjectFieldPropertyPageWindow::OptionExtension() const
{
    return optFolderFilename_->isChecked() || optFilename_->isChecked() ? txtExtension_->text() : QString();
}

void frmObjectFieldPropertyPageWindow::OpenReferenceBoxes()
{
    const bool folderOpen = optFilenameExtension_->isChecked() || optFilename_->isChecked();
    const bool extensionOpen = optFolderFilename_->isChecked() || optFilename_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblFolder_, txtFolder_, cmdBrowseFolder_})
        w->setEnabled(folderOpen);
    for (QWidget* w : std::initializer_list<QWidget*>{lblExtension_, txtExtension_})
        w->setEnabled(extensionOpen);
}

void frmObjectFieldPropertyPageWindow::Option_Click()
{
    OpenReferenceBoxes();
    // Both flags stay set, so leaving either box later, or OK, applies the values again.
    folderChanged_ = true;
    extensionChanged_ = true;
    ReferenceChosen();
}

void frmObjectFieldPropertyPageWindow::ReferenceChosen()
{
    // Marks the reference as chosen before every wrapper receives it, so OK will write it.
    RestoreKindAfterClear(LinkKind::DataObject);
    referenceChosen_ = true;
    ApplyReferenceOption();
}

void frmObjectFieldPropertyPageWindow::ApplyReferenceOption()
{
    vb::Steps s;
    // An empty folder or extension from a closed box is also written, replacing the shape's stored
    // value.
    const QString folder = OptionFolder();
    const QString extension = OptionExtension();
    for (const auto& w : shapeWrappers_) {
        s([&] { w->SetNewObjectFolder(folder); });
        s([&] { w->SetNewObjectExtension(extension); });
    }
    s([&] { EnableOK(); });
    s([&] { GetPreview(); });
}

void frmObjectFieldPropertyPageWindow::txtFolder_Validate()
{
    // Leaving an unchanged box does nothing; the flag is cleared only after applying.
    if (!folderChanged_)
        return;
    ReferenceChosen();
    folderChanged_ = false;
}

void frmObjectFieldPropertyPageWindow::txtExtension_Validate()
{
    if (!extensionChanged_)
        return;
    ReferenceChosen();
    extensionChanged_ = false;
}

void frmObjectFieldPropertyPageWindow::cmdBrowseFolder_Click()
{
    const QString folder = chooser_ ? chooser_(this, QStringLiteral("Select a folder where the file can be found.")) : QString();
    if (folder.isEmpty())
        return;
    // setText also raises textChanged; the flag is set anyway so the validation below always
    // applies the browsed folder.
    txtFolder_->setText(folder);
    folderChanged_ = true;
    txtFolder_Validate();
    GetPreview();
}

void frmObjectFieldPropertyPageWindow::EnableOK()
{
    // When the row settles OK's state, the shape count is not consulted.
    if (OKSettledByRow())
        return;
    // Exactly one linked shape needs a complete data choice. Two or more always allow OK, and none
    // leaves the button as it is.
    const int linked = CountSelected([](host::Shape& shape) { return IsLinkedObjectType(shape.Type()); });
    if (linked == 1)
        cmdClose_->setEnabled(DataChoiceComplete());
    else if (linked >= 2)
        cmdClose_->setEnabled(true);
}

void frmObjectFieldPropertyPageWindow::chkNoPreview_Click()
{
    const bool off = PreviewOff();
    // The labels are hidden rather than cleared, and the preview is rebuilt when it is turned back
    // on.
    frmPreview_->setEnabled(!off);
    lblPreview_->setVisible(!off);
    olePreview_->setVisible(!off);
    if (!off)
        GetPreview();
}

void frmObjectFieldPropertyPageWindow::ShowPreviewImage()
{
    if (previewImage_.isNull())
        return;
    // Drawn sharp on screens with more than one device pixel to a point.
    const qreal ratio = olePreview_->devicePixelRatioF();
    // The image is scaled to the label's size in device pixels, keeping its aspect. The pixmap's
    // ratio then makes it fill the label's logical size.
    QPixmap pixmap = QPixmap::fromImage(previewImage_.scaled(olePreview_->size() * ratio, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    olePreview_->setPixmap(pixmap);
}

bool frmObjectFieldPropertyPageWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == olePreview_ && event->type() == QEvent::Resize)
        ShowPreviewImage();
    // The event is passed on, not consumed.
    return DataFieldPage::eventFilter(watched, event);
}

void frmObjectFieldPropertyPageWindow::LoadPreviewFile(const QString& path)
{
    // The old picture and text go first, so a failed load never leaves the previous file showing.
    previewFile_ = path;
    previewImage_ = QImage();
    olePreview_->clear();
    if (path.isEmpty())
        return;
    const QString local = LocalFilePath(path);
    if (!QFileInfo(local).isFile()) {
        // The shape would be hidden on OK: say so, not just the name.
        olePreview_->setText(QStringLiteral("File not found:\n%1").arg(QFileInfo(local).fileName()));
        return;
    }
    QImageReader reader(local);
    // A file Qt cannot read as an image shows only its file name.
    const QImage image = reader.canRead() ? reader.read() : QImage();
    if (!image.isNull()) {
        previewImage_ = image;
        ShowPreviewImage();
    } else {
        olePreview_->setText(QFileInfo(local).fileName());
    }
}

void frmObjectFieldPropertyPageWindow::GetPreview()
{
    if (!hostSelection_)
        return;
    // A media clip (or a shape whose type cannot be read) keeps the file out of the preview.
    const bool fileAllowed = CountSelected([](host::Shape& shape) { return shape.Type() == host::msoMedia; }) == 0;
    const QString folder = OptionFolder();
    const QString extension = OptionExtension();
    if (PreviewOff())
        return;
    if (!DataChoiceComplete()) {
        // No file is named (no row, say): neither a path nor an earlier note stays up.
        lblPreview_->clear();
        LoadPreviewFile(QString());
        olePreview_->hide();
        return;
    }
    vb::Steps s;
    std::shared_ptr<clsConnection> connection;
    // The combo's position picks the connection number; a missing connection leaves the preview
    // area showing whatever it holds.
    s([&] { connection = ownerPresentation_->Connections()->Item(connectionNumbers_.at(cmbActiveConnection_->currentIndex())); });
    if (!connection) {
        olePreview_->show();
        return;
    }
    const double row = *RowValue();
    const QString column = cmbColumns_->currentText();
    // A placeholder ("[Empty]", "[Row not available in current dataset]") names no file: it is shown
    // as the note it is, never resolved into a path, and no file is loaded.
    QString value;
    // The plain database value is read only to detect a placeholder before any path is built.
    s([&] { value = connection->GetValueDatabase(row, column, DisplayType::Value, true); });
    const bool placeholder = value == clsConnection::RowNotAvailableText || value == clsConnection::EmptyText;
    if (placeholder) {
        lblPreview_->setText(value);
        LoadPreviewFile(QString());
        olePreview_->setText(value);
    } else {
        s([&] {
            const QString path = ResolveDataPath(
                connection->GetValueObject(row, column, folder, extension, DisplayType::Value, true),
                presentationPath_);
            // The label shows the resolved path, with " (not found)" appended when no local file
            // exists there.
            lblPreview_->setText(QFileInfo(LocalFilePath(path)).isFile() ? path : path + QStringLiteral(" (not found)"));
        });
    }
    if (fileAllowed && !placeholder)
        s([&] {
            LoadPreviewFile(ResolveDataPath(
                connection->GetValueObject(row, column, folder, extension, DisplayType::Value, false),
                presentationPath_));
        });
    olePreview_->show();
}

void frmObjectFieldPropertyPageWindow::cmdClear_Click()
{
    // The data choice is cleared first, then the pending values are set to "-1" for every wrapper.
    ClearDataChoice();
    // Whatever the boxes hold now waits for the author's next choice.
    folderChanged_ = false;
    extensionChanged_ = false;
    referenceChosen_ = false;
    ClearLinks([](clsshape& w) {
        w.SetNewConnectionTagNumber(QStringLiteral("-1"));
        w.SetNewColumnName(QStringLiteral("-1"));
        w.SetNewObjectFolder(QStringLiteral("-1"));
        w.SetNewObjectExtension(QStringLiteral("-1"));
        w.SetNewRow(-1);
    });
}

void frmObjectFieldPropertyPageWindow::cmdClose_Click()
{
    vb::Steps s;
    // The folder and extension are written only when the author chose them on this page; the boxes
    // as the page opened are for display only.
    if (referenceChosen_ || folderChanged_ || extensionChanged_) {
        // One trailing backslash of the folder and one leading point of the extension are dropped;
        // a folder that is only the backslash (the root) keeps it.
        const QString folder = txtFolder_->text();
        // For example "C:\Pics\" becomes "C:\Pics", while "\" alone stays. Setting the text marks
        // the box as changed, so its validation applies the trimmed value.
        if (folder.size() > 1 && folder.endsWith(u'\\')) {
            txtFolder_->setText(folder.left(folder.size() - 1));
            txtFolder_Validate();
        }
        const QString extension = txtExtension_->text();
        // ".jpg" becomes "jpg"; only one point is removed.
        if (!extension.isEmpty() && extension.startsWith(u'.')) {
            txtExtension_->setText(extension.mid(1));
            txtExtension_Validate();
        }
        // A box typed into without leaving it (Enter on the default button) still counts.
        txtFolder_Validate();
        txtExtension_Validate();
    }
    StoreNoPreviewChoice();

    std::shared_ptr<host::Presentation> presentation;
    s([&] { presentation = ownerPresentation_->ActivePresentation(); });
    for (const auto& w : shapeWrappers_) {
        s([&] { w->SetShapeTags(); });
        const auto shape = w->ShapeItem();
        // A shape that is not a linked type gets only its tags written.
        const int type = s.Value([&] { return shape->Type(); }, 0);
        if (!IsLinkedObjectType(type))
            continue;
        // Unlinked wrappers (after Clear, or with no row above 0) keep their current source.
        if (w->ConnectionTagNumber().isEmpty() || w->ColumnName().isEmpty() || !(w->Row() > 0))
            continue;
        // The file the value names, whatever the display type.
        s([&] {
            // Uses the values stored in the wrapper after its tags were written, not the page's
            // boxes.
            auto connection = ownerPresentation_->Connections()->Item(w->ConnectionTagNumber());
            const QString value = connection->GetValueObject(w->Row(), w->ColumnName(), w->ObjectFolder(),
                                                             w->ObjectExtension(), DisplayType::Value, false);
            SetLinkedObjectSource(presentation, presentationPath_, shape->Parent()->SlideIndex(),
                                  shape->ZOrderPosition(), value, false, false);
            // Pictures and OLE objects are set to manual updating and then updated once; media
            // clips are left as they are.
            if (type != host::msoMedia) {
                s([&] { shape->LinkFormat()->SetAutoUpdate(host::ppUpdateOptionManual); });
                s([&] { shape->LinkFormat()->Update(); });
            }
        });
    }
    // Closes as accepted only after every shape has been handled.
    done(QDialog::Accepted);
}

} // namespace grenlow
