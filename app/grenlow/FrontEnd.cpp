#include "FrontEnd.h"

#include "Edit.h"

#include "model/TagLayout.h"
#include "platform/host/Addins.h"
#include "platform/host/CommandBars.h"
#include "platform/pptx/Host.h"
#include "platform/pptx/Model.h"
#include "platform/vb/VbError.h"
#include "platform/window/SlideDrawing.h"
#include "services/Product.h"
#include "services/modDebug.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

namespace frontend {

namespace {

const QString ConfigDirOption = QStringLiteral("--config-dir");
// The exit status when no add-in is loaded.
constexpr int NoAddinStatus = 4;

const Build Builds[] = {
    {QStringLiteral("2003"), QStringLiteral("GL2003.Connect"), QStringLiteral("Kelbrin Grenlow for Microsoft PowerPoint 2003"),
     QStringLiteral("GL2003.so")},
    {QStringLiteral("2002"), QStringLiteral("GL2002.Connect"), QStringLiteral("Kelbrin Grenlow for Microsoft PowerPoint 2002"),
     QStringLiteral("GL2002.so")},
    {QStringLiteral("2000"), QStringLiteral("GL2000.Connect"), QStringLiteral("Kelbrin Grenlow for Microsoft PowerPoint 2000"),
     QStringLiteral("GL2000.so")},
};

// Names of the Display sub-menu buttons, by display type.
const char* const DisplayButtons[] = {"cbrDisplayValue", "cbrDisplayConnection", "cbrDisplayColumn",
                                      "cbrDisplayIndex", "cbrDisplayColumnAndIndex", "cbrDisplayConnectionAndColumn"};

QString ErrorText(const vb::VbError& e)
{
    return QStringLiteral("%1 (%2)").arg(e.Description()).arg(e.Number());
}

// A name that can be a file to write: not empty, not ending in a folder separator, not "." or "..",
// and not an existing folder.
bool IsFileName(const QString& name)
{
    const QString last = name.section(u'/', -1);
    return !last.isEmpty() && last != QStringLiteral(".") && last != QStringLiteral("..") && !QFileInfo(name).isDir();
}

// A command line: options with values, repeated options, and the plain arguments.
struct Options {
    QStringList plain;
    QMap<QString, QStringList> values;
    QStringList flags;
    QString problem;

    QString Value(const QString& name) const { return values.value(name).value(0); }
    bool Has(const QString& name) const { return values.contains(name) || flags.contains(name); }
};

// Whether an argument is an option name ("--name", "--name=value", "-h"); a lone "-" is not.
bool IsOption(const QString& argument)
{
    return argument.startsWith(QStringLiteral("--")) || argument == QStringLiteral("-h");
}

// Options take their value from the next argument, or after "=" ("--out=-x.pptx" for a value that
// begins with "-"); an option never takes the next option as its value. "--" ends the options.
Options Parse(const QStringList& arguments, const QStringList& withValue, const QStringList& flags)
{
    Options o;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        if (optionsEnded || !IsOption(a)) {
            o.plain << a;
            continue;
        }
        if (a == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        std::optional<QString> value;
        const qsizetype eq = a.indexOf(u'=');
        if (eq > 2) {
            value = a.mid(eq + 1);
            a = a.left(eq);
        }
        if (a == ConfigDirOption || withValue.contains(a)) {
            if (!value && i + 1 < arguments.size() && !IsOption(arguments[i + 1]))
                value = arguments[++i];
            if (!value || value->isEmpty()) {
                o.problem = a + QStringLiteral(" needs a value");
                return o;
            }
            if (a != ConfigDirOption) // taken by main()
                o.values[a] << *value;
        } else if (flags.contains(a)) {
            if (value) {
                o.problem = a + QStringLiteral(" takes no value");
                return o;
            }
            o.flags << a;
        } else {
            o.problem = QStringLiteral("unknown option ") + a;
            return o;
        }
    }
    return o;
}

bool BuildOf(const Options& o, Build* build, QTextStream& err)
{
    const QString year = o.Has(QStringLiteral("--build")) ? o.Value(QStringLiteral("--build")) : QStringLiteral("2003");
    if (!FindBuild(year, build)) {
        err << "grenlow: unknown build " << year << " (2003, 2002 or 2000)\n";
        return false;
    }
    return true;
}

int Register(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const Options o = Parse(arguments, {QStringLiteral("--build"), QStringLiteral("--library")}, {});
    if (!o.problem.isEmpty() || !o.plain.isEmpty()) {
        err << "grenlow: " << (o.problem.isEmpty() ? QStringLiteral("unexpected argument ") + o.plain.first() : o.problem)
            << "\n" << Usage(QStringLiteral("register"));
        return 2;
    }
    Build build;
    if (!BuildOf(o, &build, err))
        return 2;
    QString library = o.Value(QStringLiteral("--library"));
    if (library.isEmpty())
        library = QCoreApplication::applicationDirPath() + u'/' + build.libraryName;
    library = QFileInfo(library).absoluteFilePath();
    if (!QFileInfo::exists(library)) {
        err << "grenlow: no add-in library at " << library << "\n";
        return 1;
    }
    try {
        host::AddinList list;
        list.Register(build.progId, {FriendlyName, build.description, host::AddinLoadAtStartup, library});
        out << "Registered " << build.progId << " (" << library << ") in " << list.StoreFile() << "\n";
    } catch (const vb::VbError& e) {
        err << "grenlow: cannot register " << build.progId << ": " << ErrorText(e) << "\n";
        return 1;
    }
    return 0;
}

int Unregister(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const Options o = Parse(arguments, {QStringLiteral("--build")}, {});
    if (!o.problem.isEmpty() || !o.plain.isEmpty()) {
        err << "grenlow: " << (o.problem.isEmpty() ? QStringLiteral("unexpected argument ") + o.plain.first() : o.problem)
            << "\n" << Usage(QStringLiteral("unregister"));
        return 2;
    }
    Build build;
    if (!BuildOf(o, &build, err))
        return 2;
    host::AddinList list;
    if (list.Unregister(build.progId))
        out << "Unregistered " << build.progId << "\n";
    else
        out << build.progId << " was not registered\n";
    return 0;
}

// One line of text, whatever paragraphs or tabs the shape holds.
QString OneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    text.replace(u'\r', QStringLiteral(" | "));
    text.replace(u'\n', QStringLiteral(" | "));
    text.replace(u'\t', u' ');
    return text;
}

// A chart's datasheet as "category: value, value; category: ..." up to the first empty row.
QString ChartText(host::Shape& shape)
{
    const auto sheet = shape.OLEFormat()->Object()->Application()->DataSheet();
    QStringList rows;
    for (int row = 1; row <= 100; ++row) {
        QStringList cells;
        for (int column = 1; column <= 50; ++column) {
            const QVariant value = sheet->Cells(row, column)->Value();
            if (value.isNull() && column > 1)
                break;
            cells << value.toString();
        }
        if (cells.size() <= 1 && cells.value(0).isEmpty())
            break;
        rows << cells.join(QStringLiteral(", "));
    }
    return rows.join(QStringLiteral("; "));
}

// Prints the linked shapes of a slide, one line each: the slide's number, the shape's name, its
// kind and what it shows. Linked shapes inside groups are printed too.
void PrintSlideShapes(host::Shapes& shapes, int number, QTextStream& out)
{
    for (const auto& shape : host::AllShapes(shapes)) {
        const QString kind = shape->Tags()->Item(grenlow::tagkey::ColumnType);
        if (kind.isEmpty() || kind == QStringLiteral("0"))
            continue;
        QString shown;
        try {
            if (kind == QStringLiteral("4"))
                shown = ChartText(*shape);
            else if (shape->HasTextFrame())
                shown = shape->TextFrame()->TextRange()->Text();
            else
                shown = shape->LinkFormat()->SourceFullName();
        } catch (const vb::VbError& e) {
            shown = QStringLiteral("<") + e.Description() + u'>';
        }
        out << number << '\t' << OneLine(shape->Name()) << '\t' << kind << '\t' << OneLine(shown) << '\n';
    }
}

void PrintLinkedShapes(host::Presentation& pres, QTextStream& out)
{
    const auto slides = pres.Slides();
    for (int i = 1; i <= slides->Count(); ++i) {
        const auto slide = slides->Item(i);
        PrintSlideShapes(*slide->Shapes(), slide->SlideIndex(), out);
    }
}

// Without a screen nobody can answer a modal window: each one that a command opens is closed at
// once with Cancel (its cmdCancel button, else as by Escape), and standard error names it.
class ModalCloser : public QObject {
public:
    explicit ModalCloser(QTextStream& err) : err_(err)
    {
        const QString platform = QGuiApplication::platformName();
        active_ = platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
        if (active_)
            qApp->installEventFilter(this);
    }
    ~ModalCloser() override
    {
        if (active_)
            qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && window->isModal()) {
                QPointer<QWidget> target(window);
                QTimer::singleShot(0, this, [this, target] { Cancel(target); });
            }
        }
        return false;
    }

private:
    void Cancel(const QPointer<QWidget>& window)
    {
        if (!window || !window->isVisible())
            return;
        const QString name =
            window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : window->objectName();
        err_ << "grenlow: there is no screen to show the window " << name;
        if (!window->windowTitle().isEmpty())
            err_ << " (\"" << window->windowTitle() << "\")";
        err_ << ", so it was closed with Cancel\n";
        err_.flush();
        auto* cancel = window->findChild<QAbstractButton*>(QStringLiteral("cmdCancel"));
        if (cancel && cancel->isEnabled())
            cancel->click();
        // A window without a cancel button, or one that stays open after it, goes as by Escape.
        if (window && window->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(window.data()))
                dialog->reject();
            else
                window->close();
        }
    }

    QTextStream& err_;
    bool active_ = false;
};

// A command that shows no window of its own (every one but edit and show) runs on the offscreen
// platform, where no one sees a window. The windows the add-in shows meanwhile (the progress meters,
// a message) are shown, modal and closed as before, but their widgets are not painted: painting the
// open's progress meter alone loaded the font configuration and took about a tenth of the open and
// save of a small deck. These commands draw their pictures (charts, slides) into images of their
// own, never through a widget.
class UnpaintedWindows : public QObject {
public:
    UnpaintedWindows()
    {
        active_ = QGuiApplication::platformName() == QStringLiteral("offscreen");
        if (active_)
            qApp->installEventFilter(this);
    }
    ~UnpaintedWindows() override
    {
        if (active_)
            qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::Paint && watched->isWidgetType();
    }

private:
    bool active_ = false;
};

// Starts the registered add-ins; false (and a message) when none stays loaded, for then a deck
// would show only the blanks its file holds.
bool StartAddins(pptx::ApplicationImpl& app, QTextStream& err)
{
    const host::AddinList list;
    const QStringList loaded = app.StartAddins(list);
    if (!app.HasEventSubscribers()) {
        err << "grenlow: no add-in is loaded: register a build with \"grenlow register\" (a build loads only into "
               "the host version it was made for)\n";
        return false;
    }
    // The front end's own error-log lines go where the add-in writes its log.
    for (const QString& progId : loaded)
        if (const auto entry = list.Entry(progId)) {
            grenlow::SetAddinLibraryPath(entry->library);
            break;
        }
    return true;
}

// Why a deck cannot be opened: the host's own sentence, which names the deck as it was given and
// the cause; the error log gets its number and source too.
QString OpenProblem(const QString& deck, const vb::VbError& e)
{
    grenlow::LogError(vb::LogText(QStringLiteral("Cannot open %1: %2").arg(deck, e.Description()), e.Number(), e.Source()));
    return e.Description();
}

// A closed presentation kept to the end of the process: a windowless command ends it without tearing
// anything down (main), so the parts, trees and indexes of a large deck, tens of thousands of blocks,
// go back with it whole instead of being freed one by one. A sanitized build still frees them as the
// process ends, so that their teardown stays checked.
void KeepUntilExit(std::shared_ptr<host::Presentation> pres)
{
    static std::vector<std::shared_ptr<host::Presentation>> kept;
    kept.push_back(std::move(pres));
}

int Open(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const Options o = Parse(arguments,
                            {QStringLiteral("--host-version"), QStringLiteral("--display-type"), QStringLiteral("--click"),
                             QStringLiteral("--save-as")},
                            {QStringLiteral("--print"), QStringLiteral("--save")});
    if (!o.problem.isEmpty() || o.plain.size() != 1) {
        err << "grenlow: " << (o.problem.isEmpty() ? QStringLiteral("open takes one deck") : o.problem) << "\n" << Usage(QStringLiteral("open"));
        return 2;
    }
    if (o.Has(QStringLiteral("--save")) && o.Has(QStringLiteral("--save-as"))) {
        err << "grenlow: --save and --save-as exclude each other\n";
        return 2;
    }
    if (o.Has(QStringLiteral("--save-as")) && !IsFileName(o.Value(QStringLiteral("--save-as")))) {
        err << "grenlow: --save-as takes the name of a file, not \"" << o.Value(QStringLiteral("--save-as")) << "\"\n";
        return 2;
    }
    int displayType = 0;
    if (o.Has(QStringLiteral("--display-type"))) {
        bool ok = false;
        displayType = o.Value(QStringLiteral("--display-type")).toInt(&ok);
        if (!ok || displayType < 1 || displayType > 6) {
            err << "grenlow: --display-type takes 1 to 6\n";
            return 2;
        }
    }

    const QString version = o.Has(QStringLiteral("--host-version")) ? o.Value(QStringLiteral("--host-version"))
                                                                     : QStringLiteral("11.0");
    auto app = pptx::ApplicationImpl::Create(version);
    int status = 0;
    if (!StartAddins(*app, err)) {
        app->Quit();
        return NoAddinStatus;
    }

    std::shared_ptr<host::Presentation> pres;
    try {
        pres = app->Presentations()->Open(o.plain.first());
    } catch (const vb::VbError& e) {
        err << "grenlow: " << OpenProblem(o.plain.first(), e) << "\n";
        app->Quit();
        return 1;
    }
    app->DoEvents();
    const ModalCloser closer(err);

    auto click = [&](const QString& name) {
        host::CommandBarControl control = app->CommandBars().FindControl(name);
        bool done = false;
        try {
            done = !control.IsNothing() && control.Click();
        } catch (const vb::VbError& e) {
            err << "grenlow: " << name << " failed: " << ErrorText(e) << "\n";
        }
        if (!done) {
            err << "grenlow: the control " << name << " is not there or cannot be clicked now\n";
            status = 3;
        }
        app->DoEvents();
    };
    if (displayType > 0)
        click(QLatin1String(DisplayButtons[displayType - 1]));
    for (const QString& name : o.values.value(QStringLiteral("--click")))
        click(name);

    if (o.Has(QStringLiteral("--print"))) {
        try {
            PrintLinkedShapes(*pres, out);
        } catch (const vb::VbError& e) {
            err << "grenlow: cannot print " << o.plain.first() << ": " << ErrorText(e) << "\n";
            status = 1;
        }
    }

    try {
        if (o.Has(QStringLiteral("--save"))) {
            pres->Save();
        } else if (o.Has(QStringLiteral("--save-as"))) {
            const QString target = QFileInfo(o.Value(QStringLiteral("--save-as"))).absoluteFilePath();
            const bool dropsMacros = pptx::SaveDropsMacros(*pres, target);
            pres->SaveAs(target);
            if (dropsMacros)
                err << "grenlow: note: the macros of " << o.plain.first() << " were left out of "
                    << o.Value(QStringLiteral("--save-as")) << ", whose kind of file holds none (save as .pptm to keep them)\n";
        }
    } catch (const vb::VbError& e) {
        // The host's sentence names the file and the cause.
        err << "grenlow: " << OneLine(e.Description()) << "\n";
        status = 1;
    }
    app->Quit();
    KeepUntilExit(std::move(pres));
    return status;
}

// Prints the linked shapes of one slide as the show has them now.
void PrintSlide(host::Presentation& pres, int index, QTextStream& out)
{
    PrintSlideShapes(*pres.Slides()->Item(index)->Shapes(), index, out);
    out.flush();
}

// Prints the slide shown at every change of slide during a show.
class ShowPrinter : public host::ApplicationEvents {
public:
    ShowPrinter(QTextStream& out, bool eachSlide) : out_(out), eachSlide_(eachSlide) {}
    void SlideShowNextSlide(const std::shared_ptr<host::SlideShowWindow>& window) override
    {
        if (!eachSlide_)
            return;
        try {
            const int index = window->View()->Slide()->SlideIndex();
            out_ << "slide " << index << '\n';
            PrintSlide(*window->Presentation(), index, out_);
        } catch (const vb::VbError&) {
        }
    }
    void SlideShowEnd(const std::shared_ptr<host::Presentation>&) override
    {
        ended = true;
        if (onEnd)
            onEnd();
    }
    bool ended = false;
    std::function<void()> onEnd;

private:
    QTextStream& out_;
    bool eachSlide_;
};

// Whether the deck is one of the add-in's: a tag of the presentation begins with the version key.
bool CarriesVersionTag(host::Presentation& pres)
{
    const auto tags = pres.Tags();
    for (int i = 1; i <= tags->Count(); ++i)
        if (tags->Name(i).startsWith(grenlow::tagkey::Version))
            return true;
    return false;
}

// Whether a show of the deck has a slide to show: one that is not hidden.
bool AnySlideShown(host::Presentation& pres)
{
    const auto slides = pres.Slides();
    for (int i = 1; i <= slides->Count(); ++i)
        if (!slides->Item(i)->SlideShowTransition()->Hidden())
            return true;
    return false;
}

// Opens a deck in a host with the registered add-ins loaded; nullptr (a message, and the exit status
// in `status`) on failure.
std::shared_ptr<host::Presentation> OpenDeck(const std::shared_ptr<pptx::ApplicationImpl>& app, const QString& deck,
                                             QTextStream& err, int* status)
{
    *status = NoAddinStatus;
    if (!StartAddins(*app, err))
        return nullptr;
    *status = 1;
    try {
        auto pres = app->Presentations()->Open(deck);
        app->DoEvents();
        return pres;
    } catch (const vb::VbError& e) {
        err << "grenlow: " << OpenProblem(deck, e) << "\n";
        return nullptr;
    }
}

int Show(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const Options o = Parse(arguments, {QStringLiteral("--seconds"), QStringLiteral("--advance"), QStringLiteral("--save-as")},
                            {QStringLiteral("--print-each-slide")});
    if (!o.problem.isEmpty() || o.plain.size() != 1) {
        err << "grenlow: " << (o.problem.isEmpty() ? QStringLiteral("show takes one deck") : o.problem) << "\n" << Usage(QStringLiteral("show"));
        return 2;
    }
    auto positive = [&](const QString& name, double fallback, double* value) {
        *value = fallback;
        if (!o.Has(name))
            return true;
        bool ok = false;
        *value = o.Value(name).toDouble(&ok);
        if (!ok || !(*value > 0) || *value > 24 * 3600) {
            err << "grenlow: " << name << " takes a positive number of seconds\n";
            return false;
        }
        return true;
    };
    double seconds = 60;
    double advance = 0;
    if (!positive(QStringLiteral("--seconds"), 60, &seconds) || !positive(QStringLiteral("--advance"), 0, &advance))
        return 2;
    if (o.Has(QStringLiteral("--save-as")) && !IsFileName(o.Value(QStringLiteral("--save-as")))) {
        err << "grenlow: --save-as takes the name of a file, not \"" << o.Value(QStringLiteral("--save-as")) << "\"\n";
        return 2;
    }
    auto app = pptx::ApplicationImpl::Create();
    int openStatus = 0;
    const auto pres = OpenDeck(app, o.plain.first(), err, &openStatus);
    if (!pres) {
        app->Quit();
        return openStatus;
    }
    if (!AnySlideShown(*pres)) {
        err << "grenlow: " << o.plain.first() << " has no slide to show\n";
        app->Quit();
        return 1;
    }
    auto printer = std::make_shared<ShowPrinter>(out, o.Has(QStringLiteral("--print-each-slide")));
    app->Subscribe(printer);
    int status = 0;
    try {
        // The show advances as the deck says (each slide's own timing, by hand only, looping or not)
        // or every --advance seconds; a looping show runs until --seconds have passed. The add-in's
        // timers keep it current meanwhile. The event loop sleeps until something is due.
        QEventLoop loop;
        printer->onEnd = [&loop] { loop.quit(); };
        const auto window = pres->SlideShowSettings()->Run();
        if (auto* running = dynamic_cast<pptx::SlideShowWindowImpl*>(window.get()); running && advance > 0)
            running->SetAdvanceEvery(static_cast<int>(std::lround(advance * 1000)));
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(static_cast<int>(seconds * 1000));
        if (!printer->ended)
            loop.exec();
        printer->onEnd = nullptr;
        if (!printer->ended)
            window->View()->Exit();
        app->DoEvents();
        out << "show ended\n";
        if (!o.Has(QStringLiteral("--print-each-slide")))
            PrintLinkedShapes(*pres, out);
    } catch (const vb::VbError& e) {
        err << "grenlow: the show failed: " << ErrorText(e) << "\n";
        status = 1;
    }
    if (status == 0 && o.Has(QStringLiteral("--save-as"))) {
        try {
            pres->SaveAs(QFileInfo(o.Value(QStringLiteral("--save-as"))).absoluteFilePath());
        } catch (const vb::VbError& e) {
            err << "grenlow: " << OneLine(e.Description()) << "\n"; // names the file and the cause
            status = 1;
        }
    }
    app->Unsubscribe(printer);
    app->Quit();
    return status;
}

// The add-in's off-line job publishes its outcome on the application object: "done", a TAB and the
// copy's file, or "failed", a TAB and the error's description.
const char* const OfflineJobProperty = "GrenlowOfflineJob";

// Quits a loop once the off-line job has published its outcome.
class OutcomeWatch : public QObject {
public:
    explicit OutcomeWatch(QEventLoop& loop) : loop_(loop) { QCoreApplication::instance()->installEventFilter(this); }
    ~OutcomeWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == OfflineJobProperty)
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

int Offline(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const Options o = Parse(arguments, {QStringLiteral("--out"), QStringLiteral("--seconds")}, {});
    if (!o.problem.isEmpty() || o.plain.size() != 1 || !IsFileName(o.Value(QStringLiteral("--out")))) {
        err << "grenlow: " << (o.problem.isEmpty() ? QStringLiteral("offline takes one deck and --out FILE") : o.problem)
            << "\n" << Usage(QStringLiteral("offline"));
        return 2;
    }
    double seconds = 600;
    if (o.Has(QStringLiteral("--seconds"))) {
        bool ok = false;
        seconds = o.Value(QStringLiteral("--seconds")).toDouble(&ok);
        if (!ok || !(seconds > 0) || seconds > 24 * 3600) {
            err << "grenlow: --seconds takes a positive number of seconds\n";
            return 2;
        }
    }
    const QString target = QFileInfo(o.Value(QStringLiteral("--out"))).absoluteFilePath();
    auto app = pptx::ApplicationImpl::Create();
    int openStatus = 0;
    const auto pres = OpenDeck(app, o.plain.first(), err, &openStatus);
    if (!pres) {
        app->Quit();
        return openStatus;
    }
    if (!CarriesVersionTag(*pres)) {
        err << "grenlow: " << o.plain.first()
            << " has no linked shapes (no data was ever linked in it), so it needs no off-line copy\n";
        app->Quit();
        return 1;
    }
    QCoreApplication* qapp = QCoreApplication::instance();
    qapp->setProperty(OfflineJobProperty, QVariant());
    QEventLoop loop;
    OutcomeWatch watch(loop);
    host::CommandBarControl control = app->CommandBars().FindControl(QStringLiteral("cbrCreateOfflinePPT"));
    bool clicked = false;
    try {
        clicked = !control.IsNothing() && control.Click();
    } catch (const vb::VbError& e) {
        err << "grenlow: cbrCreateOfflinePPT failed: " << ErrorText(e) << "\n";
    }
    if (!clicked) {
        err << "grenlow: the off-line command is not there or cannot be clicked now (is the add-in registered?)\n";
        app->Quit();
        return 3;
    }
    // A large deck's job ran inside the click (its meter is modal); a small one's runs on the first
    // tick of the meter's timer. Wait, asleep, until the job says how it ended.
    if (!qapp->property(OfflineJobProperty).isValid()) {
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(static_cast<int>(seconds * 1000));
        loop.exec();
    }
    app->DoEvents();
    const QString outcome = qapp->property(OfflineJobProperty).toString();
    const QString detail = outcome.section(u'\t', 1);
    if (!outcome.startsWith(QStringLiteral("done\t"))) {
        if (outcome.isEmpty())
            err << "grenlow: no off-line copy was made within " << seconds << " seconds\n";
        else // the add-in's own message, printed above, already says why
            err << "grenlow: no off-line copy was made\n";
        app->Quit();
        return 1;
    }
    int status = 0;
    std::shared_ptr<host::Presentation> copy;
    for (int i = 1; i <= app->Presentations()->Count(); ++i)
        if (app->Presentations()->Item(i)->FullName() == detail)
            copy = app->Presentations()->Item(i);
    try {
        if (!copy)
            throw vb::VbError(vb::err::FileNotFound, QStringLiteral("grenlow"), QStringLiteral("The copy is not open."));
        copy->SaveCopyAs(target);
        out << "Off-line copy saved as " << target << "\n";
    } catch (const vb::VbError& e) {
        err << "grenlow: " << OneLine(e.Description()) << "\n"; // names the file and the cause
        status = 1;
    }
    // The job's own copy in the temporary folder is not needed any more.
    if (copy) {
        try {
            copy->Close();
        } catch (const vb::VbError&) {
        }
    }
    if (QFileInfo(detail).absoluteFilePath() != target)
        QFile::remove(detail);
    app->Quit();
    return status;
}

// Draws slides as the host's window draws them, without a window and without the add-in.
int Render(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const Options o = Parse(arguments, {QStringLiteral("--out"), QStringLiteral("--width"), QStringLiteral("--slide")}, {});
    if (!o.problem.isEmpty() || o.plain.size() != 1 || o.Value(QStringLiteral("--out")).isEmpty()) {
        err << "grenlow: " << (o.problem.isEmpty() ? QStringLiteral("render takes one deck and --out FOLDER") : o.problem) << "\n"
            << Usage(QStringLiteral("render"));
        return 2;
    }
    bool ok = true;
    const int width = o.Has(QStringLiteral("--width")) ? o.Value(QStringLiteral("--width")).toInt(&ok) : 960;
    if (!ok || width < 16 || width > 16384) {
        err << "grenlow: --width takes 16 to 16384 pixels\n";
        return 2;
    }
    const int only = o.Has(QStringLiteral("--slide")) ? o.Value(QStringLiteral("--slide")).toInt(&ok) : 0;
    if (!ok || only < 0 || (o.Has(QStringLiteral("--slide")) && only < 1)) {
        err << "grenlow: --slide takes a slide number from 1\n";
        return 2;
    }
    const QString folder = o.Value(QStringLiteral("--out"));
    if (!QDir().mkpath(folder)) {
        err << "grenlow: cannot make the folder " << folder << "\n";
        return 1;
    }
    auto app = pptx::ApplicationImpl::Create(QStringLiteral("11.0"));
    int status = 0;
    try {
        auto pres = app->Presentations()->Open(QFileInfo(o.plain.first()).absoluteFilePath(), true);
        const int count = pres->Slides()->Count();
        if (only > count) {
            err << "grenlow: the deck has " << count << " slides\n";
            status = 2;
        }
        for (int i = 1; i <= count && status == 0; ++i) {
            if (only && i != only)
                continue;
            const QImage image = hostwindow::SlideDrawing::SlideImage(*pres->Slides()->Item(i), width);
            const QString file = QDir(folder).filePath(QStringLiteral("slide-%1.png").arg(i));
            if (!image.save(file, "PNG")) {
                err << "grenlow: cannot write " << file << "\n";
                status = 1;
            } else {
                out << file << "\n";
            }
        }
    } catch (const vb::VbError& e) {
        err << "grenlow: " << OpenProblem(o.plain.first(), e) << "\n";
        status = 1;
    }
    app->Quit();
    return status;
}

} // namespace

bool FindBuild(const QString& year, Build* build)
{
    for (const Build& b : Builds) {
        if (b.year == year) {
            *build = b;
            return true;
        }
    }
    return false;
}

namespace {
struct CommandHelp {
    const char* name;
    const char* synopsis;
    const char* details;
};

const CommandHelp Commands[] = {
    {"register", "grenlow register [--build 2003|2002|2000] [--library PATH]",
     "Adds a build of the add-in to the host's add-in list, loaded at start-up (default build 2003,\n"
     "library next to grenlow).\n"},
    {"unregister", "grenlow unregister [--build 2003|2002|2000]", "Removes a build from the add-in list.\n"},
    {"open",
     "grenlow open DECK [--host-version V] [--display-type N] [--click CONTROL]... [--print]\n"
     "                    [--save | --save-as FILE]",
     "Opens DECK with the registered add-in loaded (it fills the linked shapes), chooses display type N\n"
     "(1 Value .. 6 Connection - Column), clicks add-in controls by name, prints every linked shape as\n"
     "slide TAB shape name TAB link kind (1 clock, 2 text, 3 linked object, 4 chart) TAB what it shows,\n"
     "and saves. A window a click opens is closed at once with Cancel (there is no screen), and\n"
     "standard error names it.\n"},
    {"show", "grenlow show DECK [--seconds N] [--advance SECONDS] [--print-each-slide] [--save-as FILE]",
     "Runs the slide show for N seconds (default 60) or until it ends, then prints the linked shapes.\n"
     "The show follows the deck's settings: each slide's own timing (none when the deck advances by\n"
     "hand), hidden slides skipped, and round after round when it loops or is a kiosk show.\n"
     "--advance moves on every SECONDS instead. --save-as saves the deck as FILE after the show.\n"},
    {"offline", "grenlow offline DECK --out FILE [--seconds N]", "Saves an off-line copy of DECK, every value written in, as FILE.\n"},
    {"edit", "grenlow edit [DECK] [--show] [--windowed] [--host-version V] [--screenshot FILE]",
     "Opens the host's window on DECK with the registered add-in loaded. --show starts the slide show at\n"
     "once, as opening a slide-show file (.ppsx) always does; the show takes the whole screen unless\n"
     "--windowed.\n"},
    {"render", "grenlow render DECK --out FOLDER [--width N] [--slide N]",
     "Draws the slides of DECK as the host's window draws them (without the add-in) into\n"
     "FOLDER/slide-N.png, N pixels wide (default 960), or only slide N; prints each file written.\n"},
};

const QString CommonOptions = QStringLiteral(
    "Every command takes --config-dir DIR: the folder of the add-in list and the per-user settings\n"
    "(default: the user's configuration folder). An option's value may also follow \"=\" (--out=FILE).\n");
} // namespace

QString Usage()
{
    QString text = QStringLiteral("usage:\n");
    for (const CommandHelp& c : Commands)
        text += QStringLiteral("  ") + QLatin1String(c.synopsis) + u'\n';
    text += QStringLiteral("  grenlow COMMAND --help\n");
    return text + CommonOptions;
}

QString Usage(const QString& command)
{
    for (const CommandHelp& c : Commands)
        if (command == QLatin1String(c.name))
            return QStringLiteral("usage: ") + QLatin1String(c.synopsis) + u'\n' + QLatin1String(c.details) + CommonOptions;
    return Usage();
}

QString ConfigDir(const QStringList& arguments)
{
    QString dir;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QStringLiteral("--"))
            break;
        if (a.startsWith(ConfigDirOption + u'='))
            dir = a.mid(ConfigDirOption.size() + 1);
        else if (a == ConfigDirOption && i + 1 < arguments.size() && !IsOption(arguments[i + 1]))
            dir = arguments[++i];
    }
    return dir;
}

int Run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.isEmpty() || arguments.first() == QStringLiteral("--help") || arguments.first() == QStringLiteral("-h")) {
        (arguments.isEmpty() ? err : out) << Usage();
        return arguments.isEmpty() ? 2 : 0;
    }
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    const bool known = std::any_of(std::begin(Commands), std::end(Commands),
                                   [&](const CommandHelp& c) { return command == QLatin1String(c.name); });
    if (!known) {
        err << "grenlow: unknown command " << command << "\n" << Usage();
        return 2;
    }
    for (const QString& a : rest) {
        if (a == QStringLiteral("--"))
            break;
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            out << Usage(command);
            return 0;
        }
    }
    if (command == QStringLiteral("show"))
        return Show(rest, out, err);
    if (command == QStringLiteral("edit"))
        return Edit(rest, out, err);
    const UnpaintedWindows unpainted;
    if (command == QStringLiteral("register"))
        return Register(rest, out, err);
    if (command == QStringLiteral("unregister"))
        return Unregister(rest, out, err);
    if (command == QStringLiteral("open"))
        return Open(rest, out, err);
    if (command == QStringLiteral("render"))
        return Render(rest, out, err);
    return Offline(rest, out, err);
}

} // namespace frontend
