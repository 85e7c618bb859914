#include "services/modGlobalFunctions.h"

#include "connections/modPaths.h"
#include "model/Tags.h"
#include "model/clsSlide.h"
#include "model/clsshape.h"
#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/shell/Shell.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>

namespace grenlow {

bool HasVersionTag(const std::shared_ptr<host::Presentation>& presentation)
{
    try {
        return presentation && FindLastTag(*presentation->Tags(), tagkey::Version);
    } catch (...) {
        return false;
    }
}

bool SlideScrollEnabled(const std::shared_ptr<host::Slide>& slide, const QString& connectionNumber)
{
    try {
        if (!slide)
            return false;
        clsSlide settings;
        for (const TagEntry& tag : TagsWithKey(*slide->Tags(), tagkey::ScrollStep))
            settings.AddScrollInfo(TagSuffix(tag.name, tagkey::ScrollStep), tag.value);
        return settings.ScrollEnabled(connectionNumber);
    } catch (...) {
        return false;
    }
}

QString FrameTextForm(const QString& text)
{
    if (!text.contains(u'\n'))
        return text;
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    return out;
}

QString GetValueClock(const QString& dateFormat, std::int32_t displayType)
{
    return GetValueClock(dateFormat, displayType, vb::Now());
}

QString GetValueClock(const QString& dateFormat, std::int32_t displayType, const QDateTime& time)
{
    try {
        switch (displayType) {
        case 1: return vb::FormatNamed(time, dateFormat);
        case 3: return dateFormat;
        case 2: case 4: case 5: case 6: return QStringLiteral("[n/a]");
        default: return QString();
        }
    } catch (...) {
        const vb::VbError caught = vb::CurrentError();
        vb::NoteLastError(caught);
        throw vb::WrapError(caught, 0, QStringLiteral("Error setting clock.\r\n%1"), QString(), QString(), true);
    }
}

SelectionKind GetSelectionKind(const std::shared_ptr<host::Selection>& selection)
{
    try {
        if (!selection || selection->Type() == host::ppSelectionNone)
            return SelectionKind::NotUsable;
        const std::shared_ptr<host::ShapeRange> range = selection->ShapeRange();
        const int count = range->Count();
        if (count == 0)
            return SelectionKind::NotUsable;
        int clocks = 0, texts = 0, objects = 0, graphs = 0, frames = 0, links = 0, charts = 0;
        for (int i = 1; i <= count; ++i) {
            const std::shared_ptr<host::Shape> shape = range->Item(i);
            clsshape wrapper;
            wrapper.SetShapeItem(shape);
            switch (wrapper.SourceType()) {
            case LinkClock: ++clocks; break;
            case LinkTextField: ++texts; break;
            case LinkDataObject: ++objects; break;
            case LinkGraph: ++graphs; break;
            case LinkNone: {
                const int type = shape->Type();
                if (shape->HasTextFrame())
                    ++frames;
                else if (type == host::msoLinkedPicture || type == host::msoLinkedOLEObject || type == host::msoMedia)
                    ++links;
                else if (type == host::msoEmbeddedOLEObject) {
                    if (shape->OLEFormat()->ProgID().startsWith(QStringLiteral("MSGraph.Chart")))
                        ++charts;
                } else
                    return SelectionKind::NotUsable;
                break;
            }
            default:
                return SelectionKind::NotUsable;
            }
        }
        const bool linked = clocks + texts + objects + graphs > 0;
        if (linked) {
            if (objects == 0 && graphs == 0) {
                if (clocks > 0 && texts == 0) return SelectionKind::Clocks;
                if (clocks == 0 && texts > 0) return SelectionKind::TextFields;
                return SelectionKind::ClocksAndTextFields;
            }
            if (clocks == 0 && texts == 0 && graphs == 0) return SelectionKind::DataObjects;
            if (clocks == 0 && texts == 0 && objects == 0) return SelectionKind::Graphs;
            return SelectionKind::NotUsable;
        }
        if (frames > 0 && links == 0 && charts == 0) return SelectionKind::ClocksAndTextFields;
        if (frames == 0 && links > 0 && charts == 0) return SelectionKind::DataObjects;
        if (frames == 0 && links == 0 && charts > 0) return SelectionKind::Graphs;
        return SelectionKind::NotUsable;
    } catch (...) {
        return SelectionKind::NotUsable;
    }
}

namespace {
void HideShape(host::Shape& shape)
{
    if (shape.Visible())
        shape.SetVisible(false);
}
} // namespace

bool SetLinkedObjectSource(const std::shared_ptr<host::Presentation>& presentation,
                           const QString& basePresentationName, double slideIndex, double shapeIndex,
                           const QString& value, bool hideOnFailure, bool deferUpdate)
{
    std::shared_ptr<host::Shape> shape;
    try {
        if (!presentation)
            return false;
        const std::shared_ptr<host::Slide> slide = presentation->Slides()->Item(vb::CLng(QVariant(slideIndex)));
        shape = slide->Shapes()->Item(vb::CLng(QVariant(shapeIndex)));
        const int type = shape->Type();
        if (type != host::msoLinkedPicture && type != host::msoLinkedOLEObject && type != host::msoMedia)
            return false;
        const QString path = ResolveDataPath(value, basePresentationName);
        if (path.isEmpty()) {
            HideShape(*shape);
            return false;
        }
        const QString file = LocalFilePath(path);
        if (path.size() > 2 && IsAbsolutePath(path)) {
            // A file of length 0 is still a file; only a missing one hides the shape.
            if (!QFileInfo(file).isFile()) {
                HideShape(*shape);
                return false;
            }
        }
        shape->LinkFormat()->SetSourceFullName(file);
        if (deferUpdate)
            return true;
        if (type != host::msoMedia) {
            try {
                shape->LinkFormat()->Update();
            } catch (const vb::VbError& e) {
                // A file the host will not take as a picture counts as a missing one.
                if (e.Number() != vb::err::FileNotFound)
                    throw;
                HideShape(*shape);
            }
        }
        return false;
    } catch (...) {
        vb::Steps s;
        if (shape && hideOnFailure && !deferUpdate)
            s([&] { HideShape(*shape); });
        return false;
    }
}

std::int16_t NextVisibleSlide(const std::shared_ptr<host::Presentation>& presentation, std::int16_t currentSlide)
{
    if (!presentation)
        throw vb::VbError(vb::err::ObjectRequired, QStringLiteral("modGlobalFunctions"), QStringLiteral("Object required"));
    const std::shared_ptr<host::Slides> slides = presentation->Slides();
    const int count = slides->Count();
    for (int i = currentSlide + 1; i <= count; ++i) {
        if (!slides->Item(i)->SlideShowTransition()->Hidden())
            return static_cast<std::int16_t>(i);
    }
    for (int i = 1; i < currentSlide && i <= count; ++i) {
        if (!slides->Item(i)->SlideShowTransition()->Hidden())
            return static_cast<std::int16_t>(i);
    }
    return static_cast<std::int16_t>(count);
}

QString TimeSpanText(std::int32_t seconds)
{
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = (seconds - hours * 3600) / 60;
    const std::int32_t rest = seconds - hours * 3600 - minutes * 60;
    QString text;
    auto part = [&text](std::int32_t n, const char* one, const char* many) {
        if (n > 0)
            text += QStringLiteral("%1 %2 ").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    part(hours, "hour", "hours");
    part(minutes, "minute", "minutes");
    part(rest, "second", "seconds");
    return text;
}

QString TempFileName(const QString& prefix)
{
    try {
        return shell::TempFileName(prefix.isEmpty() ? QStringLiteral("TMP") : prefix);
    } catch (...) {
        return QString();
    }
}

QString GetDistributionFolder()
{
    return QString();
}

QString ComputerName()
{
    try {
        return shell::ComputerName();
    } catch (...) {
        return QString();
    }
}

bool SamePresentation(const std::shared_ptr<host::Presentation>& a, const std::shared_ptr<host::Presentation>& b)
{
    try {
        return a && b && a->FullName() == b->FullName();
    } catch (...) {
        return false;
    }
}

} // namespace grenlow
