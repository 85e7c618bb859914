// The workbooks of the shared corpus of files written by Excel and other programs, read cell by cell
// as LibreOffice reads them: every worksheet's cells as displayed against LibreOffice's export of the
// sheet as shown. A cell that differs must be on the short list of known differences below. Runs when
// the corpus folder and LibreOffice are there and skips otherwise.
#include "platform/excel/NumberFormat.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

QString CorpusWorkbooks()
{
    QStringList folders;
    if (const QString env = qEnvironmentVariable("KG_CORPUS_WORKBOOKS"); !env.isEmpty())
        folders << env;
    folders << QStringLiteral(KG_SOURCE_DIR "/../shared/corpus/workbooks")
            << QStringLiteral(KG_SOURCE_DIR "/../../shared/corpus/workbooks");
    for (const QString& folder : folders)
        if (QDir(folder).exists())
            return QDir(folder).absolutePath();
    return QString();
}

// The fields of a CSV text as LibreOffice writes it (commas, double quotes doubled inside quotes,
// line breaks inside quotes), by 1-based row and column; empty fields are left out.
std::map<std::pair<int, int>, QString> ReadCsv(const QString& text)
{
    std::map<std::pair<int, int>, QString> cells;
    int row = 1, column = 1;
    QString field;
    bool quoted = false;
    auto end = [&] {
        if (!field.isEmpty())
            cells[{row, column}] = field;
        field.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            end();
            ++column;
        } else if (c == u'\n') {
            end();
            ++row;
            column = 1;
        } else if (c != u'\r') {
            field += c;
        }
    }
    end();
    return cells;
}

// How a known difference must look, so that a new fault in the same cells still shows.
enum class Same {
    Nothing,  // any text (a whole workbook LibreOffice reads and we refuse)
    Number,   // the same number, LibreOffice's with more digits
    Spaces,   // the same text but for the number of spaces in a run of them
    Boolean,  // TRUE or FALSE against LibreOffice's 1 or 0
};

// Cells where our reading and LibreOffice's differ for a known reason: (file, sheet, cells) and why.
struct Known {
    const char* file;
    const char* sheet; // "" for the whole workbook
    const char* cells; // a cell or a range; "" for the whole workbook
    Same same;
    const char* why;
};
const Known KnownDifferences[] = {
    {"testEXCEL_3.xls", "", "", Same::Nothing,
     "an Excel 3.0 workbook is refused with a message naming its format and asking for .xls or .xlsx"},
    {"ElapsedFormatTests.xlsx", "Tests", "C12:C41", Same::Number,
     "General: Excel shows at most 11 significant digits, LibreOffice writes 15"},
    {"formula_test_sjmachin.xls", "Sheet1", "B3", Same::Number,
     "General: Excel shows at most 11 significant digits, LibreOffice writes 15"},
    {"formula_test_sjmachin.xls", "Sheet1", "B6", Same::Boolean,
     "the formula 2>1: Excel stored and shows TRUE, LibreOffice recalculates it and writes 1"},
    {"TwoCharts.xls", "auto_1", "D3:D10", Same::Spaces,
     "_F in the format: a space as wide as F, one in a text; LibreOffice writes as many as its font needs (two)"},
};

bool LooksTheSame(Same same, const QString& ours, const QString& theirs)
{
    switch (same) {
    case Same::Nothing: return true;
    case Same::Number: {
        bool a = false, b = false;
        const double x = ours.toDouble(&a), y = theirs.toDouble(&b);
        return a && b && ours.size() < theirs.size() && std::fabs(x - y) <= 1e-10 * std::max(std::fabs(y), 1e-300);
    }
    case Same::Spaces: {
        static const QRegularExpression blanks(QStringLiteral(" +"));
        return QString(ours).replace(blanks, QStringLiteral(" ")) == QString(theirs).replace(blanks, QStringLiteral(" "));
    }
    case Same::Boolean: return (ours == u"TRUE" && theirs == u"1") || (ours == u"FALSE" && theirs == u"0");
    }
    return false;
}

const Known* FindKnown(const QString& file, const QString& sheet, int row, int column)
{
    for (const Known& k : KnownDifferences) {
        if (file != QLatin1String(k.file))
            continue;
        if (!*k.sheet)
            return &k;
        const auto range = excel::ParseRangeAddress(QLatin1String(k.cells));
        if (sheet == QString::fromUtf8(k.sheet) && range && row >= range->firstRow && row <= range->lastRow &&
            column >= range->firstColumn && column <= range->lastColumn)
            return &k;
    }
    return nullptr;
}

TEST(WorkbookCorpus, EveryCellReadsAsLibreOfficeReadsIt)
{
    const QString folder = CorpusWorkbooks();
    if (folder.isEmpty())
        GTEST_SKIP() << "the shared corpus of workbooks is not there";
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.xls"), QStringLiteral("*.xlsx"), QStringLiteral("*.xlsm")},
                                                     QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());

    // LibreOffice writes every sheet of each workbook as shown, in UTF-8, as <name>-<sheet>.csv.
    testsupport::TempDir dir;
    QStringList arguments{QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("profile")),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                          QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true,false,false,-1"),
                          QStringLiteral("--outdir"), dir.file(QStringLiteral("csv"))};
    for (const QString& f : files)
        arguments << QDir(folder).filePath(f);
    QProcess lo;
    lo.setProcessChannelMode(QProcess::MergedChannels);
    lo.start(soffice, arguments);
    ASSERT_TRUE(lo.waitForFinished(240000)) << "LibreOffice did not finish";
    ASSERT_EQ(lo.exitCode(), 0) << lo.readAll().toStdString();

    vb::ScopedLocale locale(QStringLiteral("en_US"));
    std::set<const Known*> used;
    int compared = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        std::shared_ptr<excel::Workbook> book;
        try {
            book = excel::Workbook::Open(QDir(folder).filePath(file));
        } catch (const vb::VbError& e) {
            const Known* known = FindKnown(file, QString(), 0, 0);
            EXPECT_TRUE(known && !*known->sheet) << "not read: " << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(u".xls")) << e.Description().toStdString(); // says what to do
            used.insert(known);
            continue;
        }
        for (const excel::SheetInfo& sheet : book->Sheets()) {
            if (!sheet.isWorksheet)
                continue;
            const QString csv = dir.file(QStringLiteral("csv/") + QFileInfo(file).completeBaseName() + u'-' + sheet.name + QStringLiteral(".csv"));
            ASSERT_TRUE(QFileInfo::exists(csv)) << "LibreOffice wrote no " << csv.toStdString();
            const auto theirs = ReadCsv(QString::fromUtf8(testsupport::ReadFile(csv)));
            std::map<std::pair<int, int>, QString> ours;
            for (const excel::Cell& c : book->Range(sheet.name, QStringLiteral("A:XFD")))
                if (!c.text.isEmpty())
                    ours[{c.row, c.column}] = c.text;
            std::set<std::pair<int, int>> cells;
            for (const auto& [at, text] : ours)
                cells.insert(at);
            for (const auto& [at, text] : theirs)
                cells.insert(at);
            for (const auto& at : cells) {
                ++compared;
                const QString a = ours.count(at) ? ours.at(at) : QString();
                const QString b = theirs.count(at) ? theirs.at(at) : QString();
                if (a == b)
                    continue;
                const QString cell = excel::ColumnLetters(at.second) + QString::number(at.first);
                const Known* known = FindKnown(file, sheet.name, at.first, at.second);
                EXPECT_TRUE(known && *known->sheet && LooksTheSame(known->same, a, b)) << sheet.name.toStdString() << "!" << cell.toStdString() << ": ours \"" << a.toStdString()
                                   << "\", LibreOffice's \"" << b.toStdString() << "\"";
                used.insert(known);
            }
        }
    }
    EXPECT_GT(compared, 0);
    // A known difference that no longer shows is taken off the list.
    for (const Known& k : KnownDifferences)
        EXPECT_TRUE(used.count(&k)) << "no longer differs: " << k.file << " " << k.sheet << " " << k.cells;
}

} // namespace
