#pragma once
// Helpers of the host tests: a host application, decks built through the host, and a look into
// saved packages.
#include "platform/pptx/Model.h"
#include "platform/pptx/Package.h"
#include "platform/pptx/Xml.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <QStringList>
#include <memory>

namespace pptxtest {

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A saved package, opened for inspection.
struct SavedPackage {
    explicit SavedPackage(const QString& path) : pkg(pptx::Package::Load(FileBytes(path), path)) {}
    pugi::xml_node Root(const QString& part) { return pptx::Root(pkg->Xml(part)); }
    QString Text(const QString& part) { return QString::fromUtf8(pkg->Read(part)); }
    std::unique_ptr<pptx::Package> pkg;
};

// Records the events it receives as short texts ("Open:deck.pptx", "NextSlide:2", ...).
class EventLog : public host::ApplicationEvents {
public:
    QStringList events;
    std::function<void(const std::shared_ptr<host::Presentation>&)> onSave;
    std::function<void(const std::shared_ptr<host::Presentation>&)> onOpen;

    void NewPresentation(const std::shared_ptr<host::Presentation>& p) override { events << "New:" + p->Name(); }
    void PresentationOpen(const std::shared_ptr<host::Presentation>& p) override
    {
        events << "Open:" + p->Name();
        if (onOpen)
            onOpen(p);
    }
    void PresentationClose(const std::shared_ptr<host::Presentation>& p) override { events << "Close:" + p->Name(); }
    void PresentationSave(const std::shared_ptr<host::Presentation>& p) override
    {
        events << "Save:" + p->Name();
        if (onSave)
            onSave(p);
    }
    void PresentationPrint(const std::shared_ptr<host::Presentation>& p) override { events << "Print:" + p->Name(); }
    void SlideShowBegin(const std::shared_ptr<host::SlideShowWindow>& w) override
    {
        events << "ShowBegin:" + w->Presentation()->Name();
    }
    void SlideShowNextSlide(const std::shared_ptr<host::SlideShowWindow>& w) override
    {
        events << QStringLiteral("NextSlide:%1").arg(w->View()->CurrentShowPosition());
    }
    void SlideShowEnd(const std::shared_ptr<host::Presentation>& p) override { events << "ShowEnd:" + p->Name(); }
    void WindowActivate(const std::shared_ptr<host::Presentation>& p, const std::shared_ptr<host::DocumentWindow>&) override
    {
        events << "Activate:" + p->Name();
    }
    void WindowSelectionChange(const std::shared_ptr<host::Selection>& s) override
    {
        events << QStringLiteral("Selection:%1").arg(s->Type());
    }
};

// A deck of `slides` slides, each with one text box holding "Slide n", saved as `path`.
inline void MakeDeck(const std::shared_ptr<pptx::ApplicationImpl>& app, const QString& path, int slides)
{
    auto pres = app->Presentations()->Add(false);
    for (int i = 1; i <= slides; ++i) {
        auto slide = pres->Slides()->Add(i, host::ppLayoutBlank);
        slide->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40)->TextFrame()->TextRange()->SetText(
            QStringLiteral("Slide %1").arg(i));
    }
    pres->SaveAs(path);
    pres->Close();
}

// Makes the first run of a slide's first text box a hyperlink that jumps to another slide, as
// presentation programs write it.
inline void LinkToSlide(pptx::Package& pkg, const QString& from, const QString& to)
{
    const QString rid = pkg.Relate(from, QLatin1String(pptx::reltype::Slide), to);
    pugi::xml_node rPr = pptx::Descendant(pptx::Root(pkg.Xml(from)), "r").prepend_child("a:rPr");
    pugi::xml_node link = rPr.append_child("a:hlinkClick");
    link.append_attribute("r:id") = pptx::Utf8(rid).c_str();
    link.append_attribute("action") = "ppaction://hlinksldjump";
    pkg.Touch(from);
}

// Makes a package macro-enabled, as a presentation program saves a deck with macros: a VBA project
// part related to the presentation and the presentation's macro-enabled type.
inline void AddMacros(pptx::Package& pkg)
{
    pkg.Write(QStringLiteral("ppt/vbaProject.bin"), QByteArray("project"), QStringLiteral("application/vnd.ms-office.vbaProject"));
    pkg.AddRel(QStringLiteral("ppt/presentation.xml"), QStringLiteral("http://schemas.microsoft.com/office/2006/relationships/vbaProject"),
               QStringLiteral("vbaProject.bin"));
    pkg.SetContentType(QStringLiteral("ppt/presentation.xml"),
                       QStringLiteral("application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml"));
}

// A test name from a case's description (its `name`).
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    std::string n = info.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

} // namespace pptxtest
