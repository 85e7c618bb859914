#pragma once
// The frame every shape property page shares: the presentation object that opened it, the host's
// selection and one clsshape wrapper per selected shape (the wrappers collect the author's choices
// as pending values; nothing is written before OK), the OK, Cancel and Clear buttons, the "No
// preview" box with the preview it switches, and the modal showing. OK and Cancel only hide the
// page; the opener releases it.
#include "model/TagLayout.h"
#include "services/DisplayType.h"

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;

namespace host {
class Selection;
class Shape;
} // namespace host

namespace grenlow {

class clsPresentation;
class clsshape;

namespace pages {

class ShapePage : public QDialog {
    Q_OBJECT
public:
    explicit ShapePage(QWidget* parent = nullptr);
    ~ShapePage() override;

    // Centres the page and shows it; style 1 shows it modally and returns when it is hidden.
    void ShowPage(int style);

    // The preview of the current choices; does nothing while "No preview" is ticked.
    virtual void GetPreview() {}

    const std::vector<std::shared_ptr<clsshape>>& ShapeWrappers() const { return shapeWrappers_; }

protected:
    // Esc and the window's close button are Cancel.
    void reject() override { cmdCancel_Click(); }

    // Keeps the presentation (the "No preview" box follows its session's choice) and the selection of
    // its application's active window, then wraps each selected shape (a group: each shape inside
    // it); `prepare` gives each new wrapper its pending link kind and first values. A failing step is skipped: a selection without shapes wraps none.
    void TakeSelection(std::shared_ptr<clsPresentation> presentation, const std::function<void(clsshape&)>& prepare);
    // Number of selected shapes for which the test holds (a shape whose test fails counts too);
    // counting stops at two.
    int CountSelected(const std::function<bool(host::Shape&)>& test) const;
    // Number of shapes in the selection; 0 when it holds none or cannot be read.
    int SelectedCount() const;
    // The selected shapes, a group by the shapes inside it at any depth; none when the selection
    // cannot be read.
    std::vector<std::shared_ptr<host::Shape>> Selected() const;

    // Creates the buttons; their handlers call the page's own Click members.
    void CreateButtons();
    // Creates "No preview", the "Preview" frame and (unless the page has its own) the preview text
    // laid out inside the frame.
    void CreatePreview(bool withText = true);
    // Clear on the left, OK and Cancel on the right.
    QHBoxLayout* ButtonRow();
    // The narrow pages (clock, text field, combined): the page's own frames top to bottom (each
    // with its vertical stretch), then the preview with its text, which takes the spare height,
    // "No preview" and the buttons.
    void LayOutColumn(std::initializer_list<QWidget*> frames);
    // Sizes the page to its design size in twips, or larger where its layout needs it; the page
    // can be made larger, not smaller than its layout.
    void SizeFromDesign(int widthTwips, int heightTwips);
    // What linked shapes show in the session of the presentation that opened the page (Value until
    // one did).
    DisplayType CurrentDisplayType() const;
    // Sets the box from the choice shared by the pages of the presentation's session and applies it
    // as a click would.
    void ApplyNoPreviewChoice();
    // Stores the box in the shared choice (OK only).
    void StoreNoPreviewChoice();
    bool PreviewOff() const;
    void SetPreviewText(const QString& text);

    // After Clear every wrapper waits to be unlinked; the author's next choice (a connection, a
    // column, a row, a format, an option or a list entry) gives them the page's link kind back, so
    // that OK writes the new link instead of unlinking the shapes and dropping what was chosen.
    void MarkCleared() { cleared_ = true; }
    // Clear: every wrapper gets its "no value" settings from `unsetValues`, waits to be unlinked, and OK
    // is on.
    void ClearLinks(const std::function<void(clsshape&)>& unsetValues);
    bool Cleared() const { return cleared_; }
    void RestoreKindAfterClear(LinkKind kind);

    virtual void cmdClose_Click() = 0;
    virtual void cmdClear_Click() = 0;
    virtual void cmdCancel_Click();
    virtual void chkNoPreview_Click();

    std::shared_ptr<clsPresentation> ownerPresentation_;
    std::shared_ptr<host::Selection> hostSelection_;
    std::vector<std::shared_ptr<clsshape>> shapeWrappers_;
    bool cleared_ = false;

    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QCheckBox* chkNoPreview_ = nullptr;
    QGroupBox* frmPreview_ = nullptr;
    QPlainTextEdit* txtPreview_ = nullptr;
};

} // namespace pages
} // namespace grenlow
