#pragma once
// The linked data object page: links the selected linked pictures, linked OLE objects and media
// shapes to a value that names a file, with the folder and extension the value lacks. The preview
// shows the resolved file name and the file itself (a picture as an image, any other file by its
// name). OK writes the tags and points each linked shape at its file; Cancel changes nothing.
#include "model/Neighbours.h"
#include "pages/DataFieldPage.h"

#include <QImage>
#include <functional>

class QLabel;
class QRadioButton;

namespace grenlow {

class frmObjectFieldPropertyPageWindow : public pages::DataFieldPage, public frmObjectFieldPropertyPage {
    Q_OBJECT
public:
    // Asks for a folder (owner, title); "" when the author cancels.
    using FolderChooser = std::function<QString(QWidget*, const QString&)>;

    explicit frmObjectFieldPropertyPageWindow(QWidget* parent = nullptr);

    void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) override;
    void Show(int style = 1) override { ShowPage(style); }
    void GetPreview() override;

    // The folder dialog behind "..." (BrowseForFolder unless set).
    void SetFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }

    // The file the preview last loaded ("" when none).
    const QString& PreviewFile() const { return previewFile_; }

protected:
    void EnableOK() override;
    void cmdClose_Click() override;
    void cmdClear_Click() override;
    void chkNoPreview_Click() override;

private:
    // Enables the boxes, their labels and "..." as the selected option says.
    void OpenReferenceBoxes();
    void Option_Click();
    // The author changed an option or a box: the option and the boxes reach the wrappers.
    void ReferenceChosen();
    void ApplyReferenceOption();
    void txtFolder_Validate();
    void txtExtension_Validate();
    void cmdBrowseFolder_Click();
    // The folder and extension that the selected option adds to a value.
    QString OptionFolder() const;
    QString OptionExtension() const;
    void LoadPreviewFile(const QString& path);
    // The loaded picture, fitted to the preview as it is now.
    void ShowPreviewImage();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString presentationPath_;
    bool folderChanged_ = false;
    bool extensionChanged_ = false;
    // The author changed an option or a box since the page opened (or since Clear).
    bool referenceChosen_ = false;
    QString previewFile_;
    QImage previewImage_;
    FolderChooser chooser_;

    QGroupBox* frmFile_ = nullptr;
    QLabel* lblReferenceIntro_ = nullptr;
    QRadioButton* optFolderFilenameExtension_ = nullptr;
    QRadioButton* optFolderFilename_ = nullptr;
    QRadioButton* optFilenameExtension_ = nullptr;
    QRadioButton* optFilename_ = nullptr;
    QLabel* lblFolder_ = nullptr;
    QLineEdit* txtFolder_ = nullptr;
    QPushButton* cmdBrowseFolder_ = nullptr;
    QLabel* lblExtension_ = nullptr;
    QLineEdit* txtExtension_ = nullptr;
    QLabel* lblPreview_ = nullptr;
    QLabel* olePreview_ = nullptr;
};

} // namespace grenlow
