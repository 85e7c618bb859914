#pragma once
// Small decks for tests, built through the host over .pptx in a private folder, and the link tags
// their shapes carry. Header-only: its users link kg_pptx and kg_model themselves.
#include "model/clsPresentation.h"
#include "platform/host/Constants.h"
#include "platform/pptx/Host.h"
#include "services/AddinSession.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace testsupport {

// Tag names and values, in the order they are added.
using Tags = std::vector<std::pair<QString, QString>>;

// The tag value of a text-file connection named `name` that reads prices.txt beside the deck.
inline QString PricesConnectionTag(const QString& name = QStringLiteral("Prices"))
{
    return QStringLiteral("0\t%1\tprices.txt\t-1\t").arg(name);
}

// Link tags of a text field, a graph and a clock.
inline Tags TextField(const QString& connection, const QString& column, const QString& row)
{
    return {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", connection},
            {"KELBRIN COLUMN COLUMNNAME", column}, {"KELBRIN COLUMN ROW", row}};
}
inline Tags Graph(const QString& connection)
{
    return {{"KELBRIN COLUMN TYPE", "4"}, {"KELBRIN COLUMN TAG", connection}};
}
inline Tags Clock(const QString& format)
{
    return {{"KELBRIN COLUMN TYPE", "1"}, {"KELBRIN COLUMN DATE FORMAT", format}};
}

inline void SetTags(host::Tags& tags, const Tags& values)
{
    for (const auto& [name, value] : values)
        tags.Add(name, value);
}

inline std::map<QString, QString> TagMap(host::Tags& tags)
{
    std::map<QString, QString> out;
    for (int i = 1; i <= tags.Count(); ++i)
        out[tags.Name(i)] = tags.Value(i);
    return out;
}

inline QString TextOf(const std::shared_ptr<host::Shape>& shape)
{
    return shape->TextFrame()->TextRange()->Text();
}

// A host over .pptx with one new presentation of blank slides and a private folder for its files.
// Derived decks put their data and tags in place, then Save() it as deck.pptx.
class DeckBase {
public:
    explicit DeckBase(int slides)
    {
        pres = app->Presentations()->Add(true);
        for (int i = 1; i <= slides; ++i)
            pres->Slides()->Add(i, host::ppLayoutBlank);
    }

    void Save() { pres->SaveAs(dir.file("deck.pptx")); }
    std::shared_ptr<host::Slide> Slide(int index) { return pres->Slides()->Item(index); }

    std::shared_ptr<host::Shape> NewText(int slide, const QString& text, const Tags& tags)
    {
        auto shape = Slide(slide)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
        shape->TextFrame()->TextRange()->SetText(text);
        SetTags(*shape->Tags(), tags);
        return shape;
    }
    std::shared_ptr<host::Shape> NewChart(int slide, const Tags& tags)
    {
        auto shape = Slide(slide)->Shapes()->AddOLEObject(10, 120, 200, 150, QStringLiteral("MSGraph.Chart"));
        SetTags(*shape->Tags(), tags);
        return shape;
    }
    // A picture linked to a file of the folder (created when missing).
    std::shared_ptr<host::Shape> NewLinkedPicture(int slide, const QString& file, const Tags& tags)
    {
        MakePicture(file);
        auto shape = Slide(slide)->Shapes()->AddPicture(dir.file(file), true, false, 10, 60, 40, 40);
        SetTags(*shape->Tags(), tags);
        return shape;
    }
    void MakePicture(const QString& file)
    {
        if (QFile::exists(dir.file(file)))
            return;
        QDir().mkpath(QFileInfo(dir.file(file)).absolutePath());
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(dir.file(file), "PNG"));
    }

    // Binds a new presentation object of the deck's session to the deck.
    std::shared_ptr<grenlow::clsPresentation> Bind(bool showProgressMeter = false)
    {
        auto p = std::make_shared<grenlow::clsPresentation>(session);
        p->ShowProgressMeter = showProgressMeter;
        p->SetActivePresentation(pres);
        return p;
    }

    TempDir dir;
    // The add-in session the presentations bound here belong to: a fresh one for every deck.
    std::shared_ptr<grenlow::AddinSession> session = std::make_shared<grenlow::AddinSession>();
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<host::Presentation> pres;
};

} // namespace testsupport
