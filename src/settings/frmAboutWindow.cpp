/*
 * Builds the about window: the product artwork, the edition title with the version, the maker's
 * notice, a small-print legal warning, and the Print and OK buttons. The constructor lays out the
 * controls first and then fills them through Steps, so a text or picture that cannot be made
 * leaves the rest of the window intact. Show runs the window through RunModal for style 1 and
 * shows it without blocking for any other style. Print asks ChoosePrinter for a printer and prints
 * PrintText through a hidden text box. keyPressEvent sends Enter and Esc to the buttons.
 */
#include "settings/frmAboutWindow.h"

#include "connections/dialogs/DialogSupport.h"
#include "platform/vb/Steps.h"
#include "services/modGlobalFunctions.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace grenlow {

// The version is used only for the second line of the product label.
frmAboutWindow::frmAboutWindow(const FileVersion& version, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    MakeFixedDialog(*this);

    Picture1_ = Named(new QLabel(this), QStringLiteral("Picture1"));
    lblProduct_ = Named(new QLabel(this), QStringLiteral("lblProduct"));
    lblNotice_ = Named(new QLabel(this), QStringLiteral("lblNotice"));
    frmLine_ = Named(new QFrame(this), QStringLiteral("frmLine"));
    frmLine_->setFrameShape(QFrame::HLine);
    frmLine_->setFrameShadow(QFrame::Sunken);
    lblWarning_ = Named(new QLabel(this), QStringLiteral("lblWarning"));
    lblWarning_->setWordWrap(true);
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSizeF(6.75);
    lblWarning_->setFont(small);
    cmdPrint_ = Named(new QPushButton(QStringLiteral("&Print"), this), QStringLiteral("cmdPrint"));
    cmdPrint_->setAutoDefault(false);
    cmdClose_ = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdClose"));
    cmdClose_->setDefault(true);
    RichTextBox1_ = Named(new QTextEdit(this), QStringLiteral("RichTextBox1"));
    // The text box stays hidden; it only holds the note that cmdPrint_Click prints.
    RichTextBox1_->hide();

    auto* texts = TopAlignedColumn({lblProduct_, lblNotice_});
    auto* top = new QHBoxLayout;
    top->addWidget(Picture1_, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdPrint_);
    buttons->addWidget(cmdClose_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblWarning_, 1);
    bottom->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(frmLine_);
    all->addLayout(bottom);

    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });

    // Load: a step that fails is skipped.
    vb::Steps s;
    s([&] {
        // The picture's size is given in twips (1005 by 3750). The label is fixed to the pixmap's
        // own size so the layout neither stretches nor squeezes the artwork.
        const QPixmap art = ProductArtwork(QSize(Twips(1005), Twips(3750)));
        Picture1_->setPixmap(art);
        Picture1_->setFixedSize(art.size());
        setWindowIcon(QIcon(ProductArtwork(QSize(32, 32))));
    });
    s([&] { setWindowTitle(QStringLiteral("About ") + EditionTitle()); });
    s([&] { lblProduct_->setText(EditionTitle() + QStringLiteral("\r\n") + VersionText(version)); });
    s([&] { lblNotice_->setText(MakerNotice()); });
    s([&] { lblWarning_->setText(LegalWarning()); });
    // This comes after the texts are set, and before centring so that centring uses the final
    // size.
    s([&] { SetFixedTwipsSize(*this, 6135, 5190); });
    s([&] { CentreOnScreen(this); });
    // With the focus on OK, Enter closes the window straight away.
    cmdClose_->setFocus();
}

frmAboutWindow::~frmAboutWindow() = default;

void frmAboutWindow::Show(int style)
{
    vb::Steps s;
    if (style == 1)
        s([&] { RunModal(*this); });
    else
        s([&] { show(); });
}

QString frmAboutWindow::PrintText()
{
    const QString crlf = QStringLiteral("\r\n");
    return crlf + crlf + crlf + QStringLiteral("About ") + EditionTitle() + crlf + crlf
        + QStringLiteral("Computer name: ") + ComputerName() + crlf + crlf;
}

void frmAboutWindow::cmdClose_Click()
{
    done(QDialog::Accepted);
}

void frmAboutWindow::cmdPrint_Click()
{
    // Any failure ends printing without a message.
    vb::Steps s;
    s([&] {
        QPrinter printer;
        // When the user cancels, nothing is put into the box and nothing is printed.
        if (!ChoosePrinter(printer, this))
            return;
        QString text = PrintText();
        // Each CR LF pair becomes a single LF, the line break the text box takes for plain text.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        RichTextBox1_->setPlainText(text);
        RichTextBox1_->print(&printer);
    });
}

void frmAboutWindow::keyPressEvent(QKeyEvent* event)
{
    // OK is the default and the cancel button: Enter and Esc close the window, except that Enter on
    // a focused Print button prints.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only unmodified keys are handled here; for example, Shift+Esc goes on to QDialog's own
    // handling.
    if ((event->key() == Qt::Key_Escape || enter) && event->modifiers() == Qt::NoModifier) {
        if (enter && cmdPrint_->hasFocus())
            cmdPrint_->click();
        else
            cmdClose_->click();
        // The key is consumed so that QDialog does not also act on it.
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace grenlow
