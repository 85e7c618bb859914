// Writes the decks of the soak run into a folder:
// - "soak-text.pptx": the bundled example (next to its "sales.db" and "prices.txt", copied along),
//   set to loop until stopped;
// - "soak-picture.pptx": two slides that loop, each with a picture linked to a file beside the deck
//   and a copy kept in the deck; the first slide refreshes its linked objects during the show, so
//   that its picture follows "live.png", which the soak run rewrites; "still.png" never changes.
//   grenlow-soak-decks <examples folder> <folder>
#include "model/TagLayout.h"
#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/host/Shape.h"
#include "platform/host/Tags.h"
#include "platform/pptx/Host.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <stdexcept>

using namespace grenlow;

namespace {

void Copy(const QDir& from, const QDir& to, const QString& name)
{
    QFile::remove(to.filePath(name));
    if (!QFile::copy(from.filePath(name), to.filePath(name)))
        throw std::runtime_error("cannot copy " + from.filePath(name).toStdString());
}

void WriteTextDeck(const QDir& examples, const QDir& folder)
{
    for (const char* name : {"sales.db", "prices.txt"})
        Copy(examples, folder, QLatin1String(name));
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(examples.filePath(QStringLiteral("grenlow-example.pptx")), true);
    pres->SlideShowSettings()->SetLoopUntilStopped(true);
    pres->SaveAs(folder.filePath(QStringLiteral("soak-text.pptx")));
    pres->Close();
}

void WritePicture(const QString& path, const QColor& colour)
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

void WritePictureDeck(const QDir& folder)
{
    WritePicture(folder.filePath(QStringLiteral("live.png")), Qt::darkCyan);
    WritePicture(folder.filePath(QStringLiteral("still.png")), Qt::darkYellow);
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Add(false);
    pres->Tags()->Add(tagkey::Version, QStringLiteral("1"));
    pres->Tags()->Add(tagkey::DisplayType, QStringLiteral("1"));
    auto live = pres->Slides()->Add(1, host::ppLayoutBlank);
    // Hide when no data: off; refresh linked objects: on.
    live->Tags()->Add(tagkey::SlideProperties, QStringLiteral("0\t1\t"));
    live->Shapes()->AddPicture(folder.filePath(QStringLiteral("live.png")), true, true, 40, 40, 480, 360)
        ->SetName(QStringLiteral("Live"));
    auto still = pres->Slides()->Add(2, host::ppLayoutBlank);
    still->Shapes()->AddPicture(folder.filePath(QStringLiteral("still.png")), true, true, 40, 40, 480, 360)
        ->SetName(QStringLiteral("Still"));
    pres->SlideShowSettings()->SetLoopUntilStopped(true);
    pres->SaveAs(folder.filePath(QStringLiteral("soak-picture.pptx")));
    pres->Close();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: grenlow-soak-decks <examples folder> <folder>\n";
        return 2;
    }
    const QDir examples(QString::fromLocal8Bit(argv[1]));
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    try {
        QDir().mkpath(folder.absolutePath());
        WriteTextDeck(examples, folder);
        WritePictureDeck(folder);
    } catch (const vb::VbError& e) {
        err << "grenlow-soak-decks: " << e.Description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "grenlow-soak-decks: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
