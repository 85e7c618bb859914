// Sources that fail and come back while a show runs, with the real host and runtime: one case per kind
// of source and fault. While the source is out every slide keeps its last values, no slide is hidden
// for lack of data and the outage is logged once; once it is back its new values are read within one
// refresh period. The show's data timer ticks every second (a text file is used too); ticks are fired
// with the clock moved on, and the show moves to another slide after each.
#include "RuntimeTestSupport.h"

#include "connections/clsConnection.h"
#include "platform/vb/Clock.h"
#include "support/LogSupport.h"
#include "support/OdbcSandbox.h"
#include "support/PgServer.h"
#include "support/SqlSupport.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

using namespace rttest;

namespace {

enum class Kind { TextFile, Sqlite, SqliteOdbc, Postgres };
enum class Fault { Deleted, Locked, ServerStopped };

struct Case {
    const char* name;
    Kind kind;
    int rate; // the source's refresh rate in ms
    Fault fault;
};

constexpr int Tick = 1000;

// Connection 001 of the deck: two records of one column, written, broken and mended by the test.
class Source {
public:
    Source(const Case& c, ShowDeck& deck) : c_(c), deck_(deck)
    {
        if (c.kind == Kind::Postgres)
            table_ = QStringLiteral("outage_%1").arg(QString::number(::getpid()));
    }
    ~Source()
    {
        if (fd_ >= 0)
            ::close(fd_);
        lock_.reset();
        if (!table_.isEmpty() && testsupport::SharedPgServer().Started())
            testsupport::SharedPgServer().Exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table_));
    }

    QString Column() const { return c_.kind == Kind::TextFile ? QStringLiteral("Name") : QStringLiteral("name"); }

    QString ConnectionTag() const
    {
        const QString select = QStringLiteral("SELECT name FROM %1 ORDER BY id").arg(Table());
        auto database = [&](const QString& cs) {
            return QStringLiteral("1\tShop\t%1\t%2\t*\t%3\t").arg(cs, select).arg(c_.rate);
        };
        switch (c_.kind) {
        case Kind::TextFile: return TextConnection(QStringLiteral("a.txt"));
        case Kind::Sqlite: return database(QStringLiteral("Provider=SQLite;Data Source=shop.db"));
        // The driver's own wait for a lock is cut short (a busy file fails the read at once), and it
        // is told not to make a new database where the file is missing.
        case Kind::SqliteOdbc:
            return database(QStringLiteral("Driver={%1};Database=%2;Timeout=200;NoCreat=1")
                                .arg(testsupport::SharedOdbcSandbox().SqliteDriverName(), Db()));
        case Kind::Postgres:
            return database(testsupport::SharedPgServer().ConnectionString() + QStringLiteral(";Command Timeout=1"));
        }
        return QString();
    }

    // Whatever the case needs besides the deck; "" when it is there.
    QString Missing() const
    {
        if (c_.kind == Kind::SqliteOdbc && !testsupport::SharedOdbcSandbox().Ready())
            return testsupport::SharedOdbcSandbox().Error();
        if (c_.kind == Kind::Postgres && !testsupport::SharedPgServer().Started())
            return testsupport::SharedPgServer().Error();
        return QString();
    }

    void Write(const QString& first, const QString& second)
    {
        switch (c_.kind) {
        case Kind::TextFile:
            deck_.Data(QStringLiteral("a.txt"), rttest::Column({first, second}));
            break;
        case Kind::Sqlite:
        case Kind::SqliteOdbc:
            testsupport::RunSql(Db(), {QStringLiteral("DROP TABLE IF EXISTS items"),
                                       QStringLiteral("CREATE TABLE items (id INTEGER, name TEXT)"),
                                       QStringLiteral("INSERT INTO items VALUES (1, '%1'), (2, '%2')").arg(first, second)});
            break;
        case Kind::Postgres:
            ASSERT_EQ(testsupport::SharedPgServer().Exec(
                          QStringLiteral("DROP TABLE IF EXISTS %1; CREATE TABLE %1 (id int, name text); "
                                         "INSERT INTO %1 VALUES (1, '%2'), (2, '%3');")
                              .arg(table_, first, second)),
                      QString());
            break;
        }
    }

    // The fault begins; a writer also begins to change the data.
    void Break()
    {
        switch (c_.fault) {
        case Fault::Deleted:
            if (c_.kind == Kind::TextFile)
                ASSERT_TRUE(QFile::remove(Path()));
            else
                ASSERT_TRUE(QFile::rename(Path(), Path() + QStringLiteral(".away")));
            break;
        case Fault::Locked:
            if (c_.kind == Kind::TextFile) {
                // A program that rewrites the file under a write lock, half done.
                fd_ = ::open(QFile::encodeName(Path()).constData(), O_RDWR);
                ASSERT_GE(fd_, 0);
                struct flock range {};
                range.l_type = F_WRLCK;
                range.l_whence = SEEK_SET;
                ASSERT_EQ(::fcntl(fd_, F_OFD_SETLK, &range), 0);
                Rewrite(rttest::Column({QStringLiteral("half")}));
                Touch(Path(), 10);
            } else if (c_.kind == Kind::Postgres) {
                const auto& pg = testsupport::SharedPgServer();
                lock_ = std::make_unique<WriteLock>(
                    QStringLiteral("QPSQL"),
                    [&](QSqlDatabase& db) {
                        db.setHostName(pg.SocketDir());
                        db.setPort(pg.Port());
                        db.setDatabaseName(pg.Database());
                        db.setUserName(pg.User());
                        db.setPassword(pg.Password());
                    },
                    QStringList{QStringLiteral("BEGIN"),
                                QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table_)});
            } else {
                lock_ = std::make_unique<WriteLock>(Db());
            }
            break;
        case Fault::ServerStopped:
            ASSERT_TRUE(testsupport::SharedPgServer().StopServer()) << testsupport::SharedPgServer().Error().toStdString();
            break;
        }
    }

    // The source is back, holding these records.
    void Mend(const QString& first, const QString& second)
    {
        switch (c_.fault) {
        case Fault::Deleted:
            if (c_.kind == Kind::TextFile) {
                Write(first, second);
                Touch(Path(), 20);
            } else {
                testsupport::RunSql(Path() + QStringLiteral(".away"),
                                    {QStringLiteral("UPDATE items SET name = '%1' WHERE id = 1").arg(first),
                                     QStringLiteral("UPDATE items SET name = '%1' WHERE id = 2").arg(second)});
                ASSERT_FALSE(QFile::exists(Path())) << "the read made a database where the file was";
                ASSERT_TRUE(QFile::rename(Path() + QStringLiteral(".away"), Path()));
            }
            break;
        case Fault::Locked:
            if (c_.kind == Kind::TextFile) {
                Rewrite(rttest::Column({first, second}));
                Touch(Path(), 20);
                ::close(fd_);
                fd_ = -1;
            } else {
                lock_->Exec(QStringLiteral("UPDATE %1 SET name = '%2' WHERE id = 1").arg(Table(), first));
                lock_->Exec(QStringLiteral("UPDATE %1 SET name = '%2' WHERE id = 2").arg(Table(), second));
                lock_->Release();
            }
            break;
        case Fault::ServerStopped:
            ASSERT_TRUE(testsupport::SharedPgServer().StartServer()) << testsupport::SharedPgServer().Error().toStdString();
            ASSERT_EQ(testsupport::SharedPgServer().Exec(
                          QStringLiteral("UPDATE %1 SET name = '%2' WHERE id = 1; UPDATE %1 SET name = '%3' WHERE id = 2;")
                              .arg(table_, first, second)),
                      QString());
            break;
        }
    }

private:
    QString Table() const { return table_.isEmpty() ? QStringLiteral("items") : table_; }
    QString Db() const { return deck_.dir.file("shop.db"); }
    QString Path() const { return c_.kind == Kind::TextFile ? deck_.dir.file("a.txt") : Db(); }
    void Rewrite(const QByteArray& bytes)
    {
        ASSERT_EQ(::ftruncate(fd_, 0), 0);
        ASSERT_EQ(::pwrite(fd_, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
    }

    Case c_;
    ShowDeck& deck_;
    QString table_;
    int fd_ = -1;
    std::unique_ptr<WriteLock> lock_;
};

const Case Cases[] = {
    {"text file deleted", Kind::TextFile, Tick, Fault::Deleted},
    {"text file locked by a writer", Kind::TextFile, Tick, Fault::Locked},
    {"SQLite at the tick rate, file deleted", Kind::Sqlite, Tick, Fault::Deleted},
    {"SQLite at the tick rate, file locked by a writer", Kind::Sqlite, Tick, Fault::Locked},
    {"SQLite at five times the tick rate, file deleted", Kind::Sqlite, 5 * Tick, Fault::Deleted},
    {"SQLite at five times the tick rate, file locked by a writer", Kind::Sqlite, 5 * Tick, Fault::Locked},
    {"SQLite through ODBC, file deleted", Kind::SqliteOdbc, Tick, Fault::Deleted},
    {"SQLite through ODBC, file locked by a writer", Kind::SqliteOdbc, Tick, Fault::Locked},
    {"PostgreSQL, server stopped", Kind::Postgres, Tick, Fault::ServerStopped},
    {"PostgreSQL, table locked by a writer", Kind::Postgres, Tick, Fault::Locked},
};

class Outage : public ::testing::TestWithParam<Case> {};

// The entries of the error log: each ends with its error number and source (a description may
// hold line breaks).
int LogEntries(const QString& log)
{
    return int(log.count(QRegularExpression(QStringLiteral("\\(-?\\d+-[^()]*\\)$"),
                                            QRegularExpression::MultilineOption)));
}

} // namespace

TEST_P(Outage, ValuesStayNoSlideHidesOneLogLineAndTheNewValuesComeWithinOneRefreshPeriod)
{
    const Case& c = GetParam();
    vb::ScopedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
    ShowDeck d(3);
    LogFolder logs(d.dir.path());
    Source source(c, d);
    const QString missing = source.Missing();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    source.Write(QStringLiteral("a1"), QStringLiteral("a2"));
    d.pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION001"), source.ConnectionTag());
    d.Connection("002", "b.txt");
    d.Data("b.txt", Column({"other"}));
    d.AddText(1, TextField("001", source.Column(), 1));
    d.SlideTag(2, "KELBRIN SLIDE PROPERTIES", "1\t0\t"); // hidden when it has no data
    d.AddText(2, TextField("001", source.Column(), 2));
    d.AddText(3, TextField("002", "Name", 1));
    d.session->InSlideShow = true;
    grenlow::DebugLogEnabled = true;
    d.Start();
    ASSERT_EQ(d.Form().tmrData().Interval(), Tick);
    ASSERT_EQ(d.Text(1, 1), QStringLiteral("a1"));
    ASSERT_EQ(d.Text(2, 1), QStringLiteral("a2"));

    int shown = 1;
    auto tick = [&] {
        clock.Advance(Tick);
        d.Form().tmrData().Fire();
        shown = shown % 3 + 1;
        d.window->View()->GotoSlide(shown);
        d.runtime->SlideShowNextSlide(d.window);
    };
    auto expectKept = [&](int step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(d.Text(1, 1), QStringLiteral("a1"));
        EXPECT_EQ(d.Text(2, 1), QStringLiteral("a2"));
        for (int s = 1; s <= 3; ++s)
            EXPECT_FALSE(d.Slide(s)->SlideShowTransition()->Hidden()) << "slide " << s;
    };
    const int period = c.rate / Tick; // ticks per refresh period
    for (int i = 0; i < period; ++i)
        tick();

    source.Break();
    int step = 0;
    while (!d.Form().ConnectionsDown()[1] && step <= period) {
        tick();
        expectKept(++step);
    }
    ASSERT_TRUE(d.Form().ConnectionsDown()[1]) << "no read failed";
    // One more refresh period out: a read fails again, and the ticks whose read is not due change
    // nothing.
    for (int i = 0; i < period; ++i) {
        tick();
        expectKept(++step);
        ASSERT_TRUE(d.Form().ConnectionsDown()[1]) << "back at step " << step << " without a read";
    }
    const QString log = testsupport::ErrorLogLines().join(u'\n');
    EXPECT_EQ(LogEntries(log), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Error requerying")), 1) << log.toStdString();

    // The source returns right after a read failed (a file is tried at every tick while it fails):
    // the next read is one refresh period later, and it brings the new values.
    if (c.kind != Kind::TextFile) {
        const auto connection = d.runtime->RuntimeConnections()->Item(1);
        const float attempt = connection->LastRequery();
        for (int i = 0; i < period && connection->LastRequery() == attempt; ++i)
            tick();
        ASSERT_NE(connection->LastRequery(), attempt) << "no read tried for a refresh period";
    }
    source.Mend(QStringLiteral("b1"), QStringLiteral("b2"));
    for (int i = 0; i < period; ++i)
        tick();
    EXPECT_FALSE(d.Form().ConnectionsDown()[1]) << "not read again within one refresh period";
    for (const int s : {1, 2}) {
        d.window->View()->GotoSlide(s);
        d.runtime->SlideShowNextSlide(d.window);
    }
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("b1"));
    EXPECT_EQ(d.Text(2, 1), QStringLiteral("b2"));
    EXPECT_EQ(LogEntries(testsupport::ErrorLogLines().join(u'\n')), 1);
    const QString trace = QString::fromUtf8(testsupport::ReadFile(d.dir.file(grenlow::DebugTraceName())));
    EXPECT_EQ(trace.count(QStringLiteral("Connection answers again: 001")), 1);
}

INSTANTIATE_TEST_SUITE_P(Sources, Outage, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });
