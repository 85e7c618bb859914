#pragma once
// Small decks for the runtime's tests, built through the host over .pptx, with tab-delimited text
// files as their data, and a show that the test drives by firing timer ticks directly.
#include "model/TagLayout.h"
#include "platform/host/Constants.h"
#include "platform/pptx/Host.h"
#include "runtime/FrmRuntimeTimer.h"
#include "runtime/clsRuntime.h"
#include "services/AddinSession.h"
#include "services/modDebug.h"
#include "services/Product.h"
#include "services/modGlobalFunctions.h"

#include "support/DeckSupport.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rttest {

using testsupport::Clock;
using testsupport::Graph;
using testsupport::Tags;

inline Tags TextField(const QString& connection, const QString& column, int row)
{
    return testsupport::TextField(connection, column, QString::number(row));
}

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

// A deck of the add-in (it carries the version tag) that a test runs as a slide show with a runtime.
// The guard comes first among the bases, so the process-wide state is put back after the deck is
// gone; the show's flags are in the deck's own session.
class ShowDeck : private testsupport::GlobalStateGuard, public testsupport::DeckBase {
public:
    explicit ShowDeck(int slides) : DeckBase(slides)
    {
        pres->Tags()->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
        Save();
    }
    ~ShowDeck()
    {
        runtime.reset();
        if (window)
            window->View()->Exit();
    }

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
        return NewText(slide, text, tags);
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
        runtime = std::make_shared<grenlow::clsRuntimeImpl>(session);
        runtime->SetActivePresentation(pres);
        runtime->StartTimers();
        return runtime;
    }
    grenlow::FrmRuntimeTimer& Form() { return *runtime->TimerForm(); }

    std::shared_ptr<host::SlideShowWindow> window;
    std::shared_ptr<grenlow::clsRuntimeImpl> runtime;
};

// Points the error log and the debug trace at a test's folder.
struct LogFolder {
    explicit LogFolder(const QString& dir)
    {
        grenlow::SetAddinLibraryPath(dir + QStringLiteral("/GL2003.so"));
        grenlow::ResetLogFiles();
    }
    ~LogFolder()
    {
        grenlow::DebugLogEnabled = false;
        grenlow::ResetLogFiles();
    }
};

// Another writer holding a database locked until Release: a SQLite file (BEGIN EXCLUSIVE: readers
// wait and then fail as busy), or any database the set-up reaches, locked by the given statements.
class WriteLock {
public:
    explicit WriteLock(const QString& sqliteFile)
        : WriteLock(QStringLiteral("QSQLITE"), [&](QSqlDatabase& db) { db.setDatabaseName(sqliteFile); },
                    {QStringLiteral("BEGIN EXCLUSIVE")})
    {
    }
    WriteLock(const QString& driver, const std::function<void(QSqlDatabase&)>& setUp, const QStringList& lock)
        : name_(QStringLiteral("lock-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name_);
        setUp(db);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const QString& sql : lock)
            Exec(sql);
    }
    ~WriteLock()
    {
        Release();
        QSqlDatabase::removeDatabase(name_);
    }
    // A statement of the writer, inside its lock.
    void Exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    void Release()
    {
        if (released_)
            return;
        released_ = true;
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        db.close();
    }

private:
    QString name_;
    bool released_ = false;
};

// Moves a file's modification time on, so a requery sees it as changed.
inline void Touch(const QString& path, int seconds)
{
    testsupport::Touch(path, QDateTime::currentDateTime().addSecs(seconds));
}

} // namespace rttest
