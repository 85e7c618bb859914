#pragma once
// Small decks for the runtime's tests, built through the host over .pptx, with tab-delimited text
// files as their data, and a show that the test drives by firing timer ticks directly.
#include "model/TagLayout.h"
#include "platform/host/Constants.h"
#include "platform/pptx/Model.h"
#include "runtime/FrmRuntimeTimer.h"
#include "runtime/clsRuntime.h"
#include "services/Globals.h"
#include "services/modDebug.h"

#include "support/TestSupport.h"
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace rttest {

using Tags = std::vector<std::pair<QString, QString>>;

inline Tags TextField(const QString& connection, const QString& column, int row)
{
    return {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", connection},
            {"KELBRIN COLUMN COLUMNNAME", column}, {"KELBRIN COLUMN ROW", QString::number(row)}};
}
inline Tags Graph(const QString& connection) { return {{"KELBRIN COLUMN TYPE", "4"}, {"KELBRIN COLUMN TAG", connection}}; }
inline Tags Clock(const QString& format) { return {{"KELBRIN COLUMN TYPE", "1"}, {"KELBRIN COLUMN DATE FORMAT", format}}; }

// A text connection tag value: the file's first row holds the field names.
inline QString TextConnection(const QString& file) { return QStringLiteral("0\t") + file + u'\t' + file + QStringLiteral("\t-1\t"); }

// The lines "Name" and then the given values, as a tab-delimited file.
inline QByteArray Column(const QStringList& values)
{
    QString text = QStringLiteral("Name\r\n");
    for (const QString& v : values)
        text += v + QStringLiteral("\r\n");
    return text.toUtf8();
}
// "r1".."rn".
inline QStringList Rows(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("r%1").arg(i);
    return out;
}

class Deck {
public:
    explicit Deck(int slides)
    {
        pres = app->Presentations()->Add(true);
        for (int i = 1; i <= slides; ++i)
            pres->Slides()->Add(i, host::ppLayoutBlank);
        pres->Tags()->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
        pres->SaveAs(dir.file("deck.pptx"));
    }
    ~Deck()
    {
        runtime.reset();
        if (window)
            window->View()->Exit();
        grenlow::InSlideShow = false;
        grenlow::SavedAtShowBegin = false;
    }

    std::shared_ptr<host::Slide> Slide(int i) { return pres->Slides()->Item(i); }
    void Data(const QString& file, const QByteArray& bytes) { testsupport::WriteFile(dir.file(file), bytes); }
    // A connection tag of a text file.
    void Connection(const QString& number, const QString& file)
    {
        pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION") + number, TextConnection(file));
    }
    void SlideTag(int slide, const QString& name, const QString& value) { Slide(slide)->Tags()->Add(name, value); }
    // Scrolling of a connection number on a slide.
    void Scroll(int slide, int connection, int step, int ms)
    {
        SlideTag(slide, QStringLiteral("KELBRIN SCROLLSTEP%1").arg(connection), QStringLiteral("True\t%1\t%2").arg(step).arg(ms));
    }
    std::shared_ptr<host::Shape> AddText(int slide, const Tags& tags, const QString& text = QStringLiteral("-"))
    {
        auto shape = Slide(slide)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
        shape->TextFrame()->TextRange()->SetText(text);
        for (const auto& [name, value] : tags)
            shape->Tags()->Add(name, value);
        return shape;
    }
    std::shared_ptr<host::Shape> AddLinkedPicture(int slide, const QString& file)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(dir.file(file), "PNG"));
        return Slide(slide)->Shapes()->AddPicture(dir.file(file), true, false, 10, 60, 40, 40);
    }
    QString Text(int slide, int shape) { return Slide(slide)->Shapes()->Item(shape)->TextFrame()->TextRange()->Text(); }

    // Runs the show and starts a runtime on it, as the add-in does at show begin.
    std::shared_ptr<grenlow::clsRuntimeImpl> Start()
    {
        window = pres->SlideShowSettings()->Run();
        runtime = std::make_shared<grenlow::clsRuntimeImpl>();
        runtime->SetActivePresentation(pres);
        runtime->StartTimers();
        return runtime;
    }
    grenlow::FrmRuntimeTimer& Form() { return *runtime->TimerForm(); }

    testsupport::TempDir dir;
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<host::Presentation> pres;
    std::shared_ptr<host::SlideShowWindow> window;
    std::shared_ptr<grenlow::clsRuntimeImpl> runtime;
};

// Moves a file's modification time on, so a requery sees it as changed.
inline void Touch(const QString& path, int seconds)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

} // namespace rttest
