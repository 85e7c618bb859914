/*
 * Builds a fixed-size, frameless, always-on-top window and drives its display with one timer. A
 * full-size picture label carries the title, version and warning labels, plus a small image at the
 * top right. The constructor lays out the labels and fills each one through vb::Steps, so a
 * failing fill leaves the others in place. The timer's first tick places and shows the window, and
 * the second stops the timer and hides it.
 */
#include "settings/frmSplash.h"

#include "platform/vb/Steps.h"
#include "services/Product.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace grenlow {

namespace {

// Gives each label a named child with the given font, white text and no background of its own, so
// the artwork beneath shows through.
QLabel* Label(QWidget* parent, const QString& name, const QString& family, double points, bool bold)
{
    auto* label = Named(new QLabel(parent), name);
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

} // namespace

frmSplash::frmSplash(const FileVersion& version, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QSize size(Twips(5625), Twips(3570));
    setFixedSize(size);

    Picture1_ = Named(new QLabel(this), QStringLiteral("Picture1"));
    Picture1_->setGeometry(QRect(QPoint(0, 0), size));
    lblProduct_ = Label(Picture1_, QStringLiteral("lblProduct"), QStringLiteral("Verdana"), 15.75, true);
    lblVersion_ = Label(Picture1_, QStringLiteral("lblVersion"), QStringLiteral("Verdana"), 8.25, false);
    lblWarning_ = Label(Picture1_, QStringLiteral("lblWarning"), QStringLiteral("Small Fonts"), 6.75, false);
    lblWarning_->setWordWrap(true);
    Image1_ = Named(new QLabel(Picture1_), QStringLiteral("Image1"));
    // The title and the version keep clear of the picture at the top right.
    lblProduct_->setGeometry(16, 16, size.width() - Twips(900) - 40, 40);
    lblVersion_->setGeometry(16, 60, size.width() - Twips(900) - 40, 20);
    lblWarning_->setGeometry(16, size.height() - 60, size.width() - 32, 48);
    // The image's left edge (width − Twips(900) − 12) lies 12 pixels right of the title's and
    // version's right edge (16 + width − Twips(900) − 40); the warning ends 12 pixels above the
    // bottom.
    Image1_->setGeometry(size.width() - Twips(900) - 12, 12, Twips(900), Twips(930));

    tmrHandle_ = Named(new QTimer(this), "tmrHandle");
    connect(tmrHandle_, &QTimer::timeout, this, [this] { tmrHandle_Timer(); });

    // Creation: each step that fails is skipped.
    vb::Steps s;
    s([&] { Picture1_->setPixmap(ProductArtwork(size)); });
    s([&] { Image1_->setPixmap(ProductArtwork(QSize(Twips(900), Twips(930)))); });
    s([&] { lblProduct_->setText(ProductTitle()); });
    s([&] { lblVersion_->setText(VersionText(version)); });
    s([&] { lblWarning_->setText(LegalWarning()); });
    // The first tick, 50 ms after construction, finds step 0 and shows the window.
    displayStep_ = 0;
    tmrHandle_->start(50);
}

frmSplash::~frmSplash() = default;

void frmSplash::tmrHandle_Timer()
{
    vb::Steps s;
    // Only the placement runs inside a step, so a failure there still shows the window. The 2000
    // ms interval makes the next tick the one that hides it. Any tick after step 1 stops and hides
    // again.
    if (displayStep_ == 0) {
        s([&] {
            // Centred on the owner, or on the screen without one.
            const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                              : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                                  : QRect());
            // The area is invalid with no owner and no primary screen; the window then stays where
            // it was created.
            if (area.isValid())
                move(area.center() - rect().center());
        });
        show();
        repaint();
        displayStep_ = 1;
        tmrHandle_->setInterval(2000);
    } else {
        tmrHandle_->stop();
        hide();
    }
}

} // namespace grenlow
