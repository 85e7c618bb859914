#include "Edit.h"

#include "platform/host/Addins.h"
#include "platform/pptx/Host.h"
#include "platform/vb/BenchMarks.h"
#include "platform/window/MainWindow.h"
#include "platform/window/ShowWindow.h"
#include "platform/window/SlideView.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <memory>
#include <utility>
#include <vector>

namespace frontend {

namespace {

// For the bench (vb::BenchMark): when the window was first drawn, when it first drew a slide, and when
// its slide list first drew the thumbnails in view. Each first paint is run here, so that its mark
// follows the drawing.
class DrawMarks : public QObject {
public:
    explicit DrawMarks(hostwindow::MainWindow& window) : window_(window)
    {
        window.View().installEventFilter(this);
        window.SlideList().viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || painting_)
            return false;
        std::vector<const char*> marks;
        if (object == &window_.View()) {
            if (!std::exchange(shown_, true))
                marks.push_back("window shown");
            if (!slide_ && window_.View().CurrentSlide())
                marks.push_back((slide_ = true, "slide drawn"));
        } else if (!thumbnails_ && window_.SlideList().count() > 0) {
            marks.push_back((thumbnails_ = true, "thumbnails drawn"));
        }
        if (marks.empty())
            return false;
        painting_ = true;
        QCoreApplication::sendEvent(object, event); // through the other filters (the list's) as usual
        painting_ = false;
        for (const char* mark : marks)
            vb::BenchMark(mark);
        return true;
    }

private:
    hostwindow::MainWindow& window_;
    bool painting_ = false, shown_ = false, slide_ = false, thumbnails_ = false;
};

} // namespace

int Edit(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList decks;
    QString version = QStringLiteral("11.0");
    QString screenshot;
    bool windowed = false;
    bool showAtOnce = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&](QString* target) {
            // An option never takes the next option as its value.
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QStringLiteral("--"))) {
                err << "grenlow: " << a << " needs a value\n";
                return false;
            }
            *target = arguments[++i];
            return true;
        };
        if (a == QStringLiteral("--config-dir")) {
            QString ignored; // taken by main()
            if (!value(&ignored))
                return 2;
        } else if (a.startsWith(QStringLiteral("--config-dir="))) {
        } else if (a == QStringLiteral("--windowed")) {
            windowed = true;
        } else if (a == QStringLiteral("--show")) {
            showAtOnce = true;
        } else if (a == QStringLiteral("--host-version")) {
            if (!value(&version))
                return 2;
        } else if (a == QStringLiteral("--screenshot")) {
            if (!value(&screenshot))
                return 2;
        } else if (a.startsWith(QStringLiteral("--"))) {
            err << "grenlow: unknown option " << a << "\n";
            return 2;
        } else {
            decks << a;
        }
    }
    if (decks.size() > 1) {
        err << "grenlow: edit takes at most one deck\n";
        return 2;
    }
    if (showAtOnce && decks.isEmpty()) {
        err << "grenlow: --show needs a deck\n";
        return 2;
    }

    auto app = pptx::ApplicationImpl::Create(version);
    app->StartAddins(host::AddinList());
    int status = 0;
    {
        hostwindow::MainWindow window(app);
        window.SetShowWindowed(windowed);
        std::unique_ptr<DrawMarks> marks;
        if (vb::BenchMarksWanted())
            marks = std::make_unique<DrawMarks>(window);
        // A drawing into a file has nobody to answer a message box: failures go to standard error.
        if (!screenshot.isEmpty())
            window.warn = [&err](const QString& text) { err << "grenlow: " << text << "\n"; };
        if (!decks.isEmpty() && !QFileInfo(decks.first()).isFile()) {
            err << "grenlow: cannot open " << decks.first() << ": no such file\n";
            status = 1;
        } else if (screenshot.isEmpty()) {
            // The window opens even when the deck could not be (the user was told why). It is on the
            // screen before the deck opens, so that a show the deck starts (a slide-show file) comes over it.
            window.show();
            QApplication::processEvents();
            if (!decks.isEmpty() && window.OpenDeck(decks.first()) && showAtOnce)
                window.RunShow();
            status = QApplication::exec();
        } else {
            // Drawn before the deck opens, as on a screen.
            window.show();
            QApplication::processEvents();
            if (!decks.isEmpty() && !window.OpenDeck(decks.first()))
                status = 1;
            else if (showAtOnce)
                window.RunShow();
            app->DoEvents();
            window.Refresh();
            // Select the first linked shape of the slide, as an author would before a command.
            if (const auto slide = window.View().CurrentSlide()) {
                // One inside a group counts too.
                for (const auto& shape : host::AllShapes(*slide->Shapes())) {
                    const QString kind = shape->Tags()->Item(QStringLiteral("KELBRIN COLUMN TYPE"));
                    if (!kind.isEmpty() && kind != QStringLiteral("1")) {
                        app->ActiveWindow()->SelectShapes({shape});
                        break;
                    }
                }
            }
            app->DoEvents();
            QApplication::processEvents();
            // A show that started (--show, or a slide-show file) is what the screen shows.
            hostwindow::ShowWindow* show = window.CurrentShow();
            if (show && show->Ended())
                show = nullptr;
            const QPixmap drawn = show ? show->grab() : window.grab();
            if (!drawn.save(screenshot, "PNG")) {
                err << "grenlow: cannot write " << screenshot << "\n";
                status = 1;
            } else if (show) {
                out << "Slide show drawn into " << QFileInfo(screenshot).absoluteFilePath() << " (slide "
                    << show->LastSlide() << ")\n";
            } else {
                out << "Window drawn into " << QFileInfo(screenshot).absoluteFilePath() << "\n";
            }
        }
    }
    app->Quit();
    return status;
}

} // namespace frontend
