// Documents whose pages come from the page regions grenlow prepares (large documents' on huge pages,
// small ones' on ordinary pages): built, changed and dropped on two threads at once (the data layer's
// worker reads workbooks while the host holds slides), each must keep its own markup while pages of
// dropped documents are handed out again, and the change made after the parse lives beside them.
#include "platform/pptx/DocumentPages.h"
#include "platform/pptx/Xml.h"

#include <QByteArray>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A document of about two pages (a page holds some 500 elements), told apart by its number.
QByteArray Markup(int number)
{
    QByteArray xml = "<list n=\"" + QByteArray::number(number) + "\">";
    for (int i = 0; i < 700; ++i)
        xml += "<item v=\"" + QByteArray::number(number * 1000 + i) + "\">text " + QByteArray::number(i) + "</item>";
    return xml + "</list>";
}

// Builds documents (parsed as large ones or as small ones), drops every other one, builds as many again and
// changes each survivor; false when any document does not hold what it was built from (with its
// change).
bool BuildAndDrop(int first, int count, bool asLarge)
{
    std::vector<std::unique_ptr<pugi::xml_document>> docs;
    std::vector<int> numbers;
    auto build = [&](int n) {
        auto doc = std::make_unique<pugi::xml_document>();
        std::optional<pptx::LargeDocument> large; // its pages from the huge pages' region
        std::optional<pptx::SmallDocument> small; // from the ordinary pages' region
        if (asLarge)
            large.emplace();
        else
            small.emplace();
        if (!pptx::Parse(*doc, Markup(n)).isEmpty())
            return false;
        docs.push_back(std::move(doc));
        numbers.push_back(n);
        return true;
    };
    for (int n = first; n < first + count; ++n)
        if (!build(n))
            return false;
    for (size_t i = 0; i < docs.size(); i += 2)
        docs[i].reset();
    for (int n = first + count; n < first + 2 * count; ++n)
        if (!build(n))
            return false;
    for (size_t i = 0; i < docs.size(); ++i) {
        if (!docs[i])
            continue;
        pugi::xml_node root = docs[i]->document_element();
        root.append_child("added").append_attribute("by") = numbers[i];
        QByteArray expected = Markup(numbers[i]);
        expected.chop(int(sizeof("</list>")) - 1);
        expected += "<added by=\"" + QByteArray::number(numbers[i]) + "\"/></list>";
        if (pptx::Serialize(*docs[i]) != expected)
            return false;
    }
    return true;
}

TEST(DocumentPages, DocumentsOnTwoThreadsKeepTheirMarkupWhileDroppedPagesAreTakenAgain)
{
    pptx::PrepareDocumentPages();
    pptx::PrepareDocumentPages(); // a second call changes nothing
    // Large documents on both threads, small ones on both, and one kind on each.
    const struct {
        bool here, other;
    } cases[] = {{true, true}, {false, false}, {true, false}};
    int first = 0;
    for (const auto& c : cases) {
        bool other = false;
        std::thread worker([&] { other = BuildAndDrop(first + 100000, 150, c.other); });
        const bool here = BuildAndDrop(first, 150, c.here);
        worker.join();
        EXPECT_TRUE(here) << "large here: " << c.here;
        EXPECT_TRUE(other) << "large on the other thread: " << c.other;
        // A document made now takes pages the dropped ones gave back.
        EXPECT_TRUE(BuildAndDrop(first + 200000, 20, c.here));
        first += 300000;
    }
}

} // namespace
