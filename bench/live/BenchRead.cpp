// Reads a table of the side-by-side bench command into memory through a connection, as a whole
// process to be timed beside cat and sqlite3. It links only what reading needs, so that its start
// costs what any Qt Core program's start costs; the read's own time goes to stderr.
//   grenlow-bench-read text|sqlite DIR    reads DIR/table.txt or DIR/table.db (made by grenlow-bench-data)
//   grenlow-bench-read pg CONNECTION       reads the table t of a PostgreSQL database (an OLE DB style
//                                          connection string: Provider=PostgreSQL;Host=...)
//   grenlow-bench-read start               starts and ends without reading: the process's own cost
// It starts and ends as grenlow's commands without a window do: the heap prepared first thing, and
// the process ended as soon as its output is written, with what it read still held.
#include "connections/clsConnection.h"
#include "platform/vb/ProcessEnd.h"
#include "platform/vb/ProcessHeap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int TableRows = 100000;

int Read(const QString& kind, const QString& dir)
{
    QElapsedTimer timer;
    timer.start();
    const QString tag = kind == QStringLiteral("text")   ? QStringLiteral("0\tTable\ttable.txt\t-1\t")
                        : kind == QStringLiteral("pg") ? QStringLiteral("1\tTable\t%1\tSELECT * FROM t\t*\t0\t").arg(dir)
                                                       : QStringLiteral("1\tTable\tProvider=SQLite;Data Source=table.db\tt\t*\t0\t");
    grenlow::clsConnection c;
    c.SetActivePresentationName(kind == QStringLiteral("pg") ? QStringLiteral("/talk.pptx") : dir + QStringLiteral("/talk.pptx"));
    c.SetTagString(tag);
    c.OpenConnection();
    c.OpenRecordset();
    c.CloseConnection();
    if (c.RecordCount() != TableRows) {
        std::fprintf(stderr, "read %.0f records, not %d\n", c.RecordCount(), TableRows);
        return vb::EndProcess(1);
    }
    std::fprintf(stderr, "read %.6f s\n", timer.nsecsElapsed() / 1e9);
    return vb::EndProcess(0);
}

} // namespace

int main(int argc, char** argv)
{
    vb::PrepareProcessHeap(); // as grenlow does
    const QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a == QStringList{QStringLiteral("start")})
        return vb::EndProcess(0);
    if (a.size() == 2 && (a[0] == QStringLiteral("text") || a[0] == QStringLiteral("sqlite") || a[0] == QStringLiteral("pg")))
        return Read(a[0], a[1]);
    std::fprintf(stderr, "usage: grenlow-bench-read text|sqlite DIR | pg CONNECTION | start\n");
    return 2;
}
