#pragma once
// The about window: the product's title with its edition and version, the maker's notice and a legal
// warning; Print prints a short product note naming the computer to a printer the user chooses.
#include "model/Neighbours.h"
#include "settings/SettingsSupport.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace grenlow {

class frmAboutWindow : public QDialog, public frmAbout {
    Q_OBJECT
public:
    // Loads the window; the version is the add-in's file version unless given.
    explicit frmAboutWindow(const FileVersion& version = AddinFileVersion(), QWidget* parent = nullptr);
    ~frmAboutWindow() override;

    // Shows the window modally (style 1) or not (0).
    void Show(int style = 1) override;

    // The note Print sends to the printer: three empty lines, the "About" line, an empty line, the
    // computer's name, an empty line (CR LF line breaks).
    static QString PrintText();

    void cmdClose_Click();
    void cmdPrint_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* Picture1_ = nullptr;
    QLabel* lblProduct_ = nullptr;
    QLabel* lblNotice_ = nullptr;
    QFrame* frmLine_ = nullptr;
    QLabel* lblWarning_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QTextEdit* RichTextBox1_ = nullptr;
};

} // namespace grenlow
