#pragma once
// The host over .pptx packages as the rest of the system sees it: the application object that
// stands behind the host interfaces, and the blank package new presentations start from.
#include "platform/host/Application.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace host {
class AddinList;
class AddinLoader;
class CommandBars;
} // namespace host

namespace pptx {

class PresentationImpl;
class DocumentWindowImpl;
class SlideShowWindowImpl;

class ApplicationImpl : public host::Application, public std::enable_shared_from_this<ApplicationImpl> {
public:
    static std::shared_ptr<ApplicationImpl> Create(const QString& version = QStringLiteral("11.0"));
    ~ApplicationImpl() override;

    QString Version() const override { return version_; }
    void SetVersion(const QString& version) { version_ = version; }
    std::shared_ptr<host::Presentations> Presentations() override;
    std::shared_ptr<host::Presentation> ActivePresentation() override;
    std::shared_ptr<host::DocumentWindow> ActiveWindow() override;
    std::shared_ptr<host::DocumentWindows> Windows() override;
    int DisplayAlerts() const override { return displayAlerts_; }
    void SetDisplayAlerts(int value) override { displayAlerts_ = value; }
    host::CommandBars& CommandBars() override;
    void Subscribe(const std::shared_ptr<host::ApplicationEvents>& sink) override;
    void Unsubscribe(const std::shared_ptr<host::ApplicationEvents>& sink) override;
    void DoEvents() override;
    void PrintOut(const std::shared_ptr<host::Presentation>& pres) override;
    void Quit() override;

    // Loads the add-ins of a list whose load behaviour is 3 (they are stopped at Quit).
    QStringList StartAddins(const host::AddinList& list);
    // Whether anything follows the application events: an add-in that stays loaded subscribes to
    // them; one whose start-up check failed has let go again.
    bool HasEventSubscribers() const;

    // Internals.
    using Call = std::function<void(host::ApplicationEvents&)>;
    // Raises an event at once; the first error of a sink reaches the caller.
    void Raise(const Call& call);
    // Raises an event at once; errors of sinks are dropped.
    void RaiseQuietly(const Call& call);
    // Queues an event for DoEvents or the Qt event loop.
    void Post(const Call& call);
    std::vector<std::shared_ptr<PresentationImpl>>& PresentationList() { return presentations_; }
    std::vector<std::shared_ptr<DocumentWindowImpl>>& WindowList() { return windows_; }
    void AddPresentation(const std::shared_ptr<PresentationImpl>& pres, bool withWindow);
    void RemovePresentation(PresentationImpl* pres);
    void ActivateWindow(const std::shared_ptr<DocumentWindowImpl>& window);
    std::shared_ptr<SlideShowWindowImpl> RunningShow() const { return show_; }
    void SetRunningShow(std::shared_ptr<SlideShowWindowImpl> show) { show_ = std::move(show); }
    QString NextUntitledName();
    // The copies SaveCopyAs wrote in this process: a file's full path to its source's full name.
    void NoteCopy(const QString& path, const QString& source) { copies_[path] = source; }
    QString CopySource(const QString& path) const
    {
        const auto it = copies_.find(path);
        return it == copies_.end() ? QString() : it->second;
    }

private:
    ApplicationImpl() = default;
    void Flush();
    // Calls every live sink; quietly drops their errors, otherwise the first one reaches the caller.
    void Deliver(const Call& call, bool quietly);

    QString version_ = QStringLiteral("11.0");
    int displayAlerts_ = host::ppAlertsAll;
    int untitledCounter_ = 0;
    std::vector<std::shared_ptr<PresentationImpl>> presentations_;
    std::vector<std::shared_ptr<DocumentWindowImpl>> windows_;
    std::weak_ptr<DocumentWindowImpl> active_;
    std::vector<std::weak_ptr<host::ApplicationEvents>> sinks_;
    std::deque<Call> queue_;
    bool flushScheduled_ = false;
    std::shared_ptr<SlideShowWindowImpl> show_;
    std::unique_ptr<host::CommandBars> commandBars_;
    std::unique_ptr<host::AddinLoader> addins_;
    std::map<QString, QString> copies_;
};

// The blank package that Presentations.Add starts from.
QByteArray BlankPackage();

// Whether saving the presentation under `fileName` leaves its macros behind: it holds a VBA project
// and the name is one of a kind without macros (.pptx, .ppsx, .potx), which is written without it.
bool SaveDropsMacros(host::Presentation& pres, const QString& fileName);

} // namespace pptx
