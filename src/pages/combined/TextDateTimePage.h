#pragma once
// The combined text and date-time page: behind the option pair "Data connection" / "Date and Time"
// it offers either the data-field settings of the text field page or the date and time formats of
// the clock page, so the selected shapes become text fields or clocks from one window. OK writes
// their tags and sets the texts of the linked shapes with a text frame; Cancel changes nothing.
//
// Nothing in the add-in opens this page (shapes are linked through the text field and clock
// pages); it exists in two forms of identical behaviour, frmTextFieldPropertyPage1 and
// frmTextFieldPropertyPage2, and is not registered in the window factory.
#include "model/Neighbours.h"
#include "pages/DataFieldPage.h"
#include "pages/PageSupport.h"

#include <QStringList>

class QGroupBox;
class QRadioButton;

namespace grenlow {
namespace pages {

class TextDateTimePage : public DataFieldPage, public frmTextFieldPropertyPage {
    Q_OBJECT
public:
    explicit TextDateTimePage(const char* name, QWidget* parent = nullptr);

    void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) override;
    void Show(int style = 1) override { ShowPage(style); }
    void GetPreview() override;

protected:
    // Only shapes linked at the moment of comparing can blank a common value.
    bool TakesPartInCommonValues(const clsshape& wrapper) const override;
    // The OK rule of the shared data-field handlers is the frame switch with its own OK rule.
    void EnableOK() override { ShowTypeFrame(); }

    void optDataField_Click();
    void optDateTime_Click();
    // What both options do: every shape gets the pending link kind, the frame of that kind shows.
    void ChooseKind(LinkKind kind);
    void lstDatetimeFormats_Click();
    // Shows the frame of the chosen type and applies its OK rule.
    void ShowTypeFrame();
    void cmdClose_Click() override;
    void cmdClear_Click() override;

private:
    // Chooses an option from code; its handler runs (also when it was chosen already).
    void ChooseOption(QRadioButton* option);
    QString SelectedFormat() const;
    // Sets a shape's text from its stored values after the write; false when they make none.
    bool RefreshText(clsshape& wrapper);

    bool opened_ = false;
    // Whether an option handler has given every wrapper a pending link kind.
    bool kindChosen_ = false;

    QGroupBox* frmType_ = nullptr;
    QRadioButton* optDataField_ = nullptr;
    QRadioButton* optDateTime_ = nullptr;
    pages::DateTimeFrame dateTime_;
};

} // namespace pages

// The two forms of the combined page.
class frmTextFieldPropertyPage1 : public pages::TextDateTimePage {
    Q_OBJECT
public:
    explicit frmTextFieldPropertyPage1(QWidget* parent = nullptr)
        : TextDateTimePage("frmTextFieldPropertyPage1", parent) {}
};

class frmTextFieldPropertyPage2 : public pages::TextDateTimePage {
    Q_OBJECT
public:
    explicit frmTextFieldPropertyPage2(QWidget* parent = nullptr)
        : TextDateTimePage("frmTextFieldPropertyPage2", parent) {}
};

} // namespace grenlow
