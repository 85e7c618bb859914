// `grenlow show` and `grenlow offline` on a small deck, with the add-in registered in a private list.
#include "RuntimeTestSupport.h"

#include <QProcess>

using namespace rttest;

namespace {
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome Grenlow(const QString& config, QStringList arguments)
{
    arguments << QStringLiteral("--config-dir") << config;
    QProcess p;
    p.setProgram(QStringLiteral(KG_BIN_DIR "/grenlow"));
    p.setArguments(arguments);
    p.start();
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Two slides that advance after one second each; slide 2 shows row 2 of a text file.
QString SmallDeck(Deck& d)
{
    d.Data("a.txt", Column({"first", "second"}));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1))->SetName(QStringLiteral("One"));
    d.AddText(2, TextField("001", "Name", 2))->SetName(QStringLiteral("Two"));
    for (int s = 1; s <= 2; ++s) {
        d.Slide(s)->SlideShowTransition()->SetAdvanceOnTime(true);
        d.Slide(s)->SlideShowTransition()->SetAdvanceTime(0.2);
    }
    d.pres->Save();
    return d.dir.file("deck.pptx");
}
} // namespace

TEST(FrontEndRuntime, ShowPrintsEachSlideAndOfflineSavesTheCopy)
{
    Deck d(2);
    const QString deck = SmallDeck(d);
    const QString config = d.dir.file("config");
    ASSERT_EQ(Grenlow(config, {QStringLiteral("register")}).status, 0);

    const Outcome show = Grenlow(config, {QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("20"),
                                      QStringLiteral("--print-each-slide")});
    ASSERT_EQ(show.status, 0) << show.err.toStdString();
    EXPECT_TRUE(show.out.contains(QStringLiteral("slide 1\n1\tOne\t2\tfirst\n"))) << show.out.toStdString();
    EXPECT_TRUE(show.out.contains(QStringLiteral("slide 2\n2\tTwo\t2\tsecond\n"))) << show.out.toStdString();
    EXPECT_TRUE(show.out.contains(QStringLiteral("show ended")));

    const QString out = d.dir.file("offline.pptx");
    const Outcome offline = Grenlow(config, {QStringLiteral("offline"), deck, QStringLiteral("--out"), out});
    ASSERT_EQ(offline.status, 0) << offline.err.toStdString();
    auto app = pptx::ApplicationImpl::Create();
    const auto copy = app->Presentations()->Open(out);
    ASSERT_EQ(copy->Slides()->Count(), 2);
    EXPECT_EQ(copy->Slides()->Item(2)->Shapes()->Item(1)->TextFrame()->TextRange()->Text(), QStringLiteral("second"));
    EXPECT_EQ(copy->Tags()->Count(), 0);
    EXPECT_TRUE(copy->Slides()->Item(2)->Shapes()->Item(1)->Tags()->Item(QStringLiteral("KELBRIN COLUMN TYPE")).isEmpty());
}
