#pragma once
// What the source files of the package share: the name of the content types part, how a part that
// does not parse is reported, how relationships parts are named, the pool of repeated texts, and the
// announced elements of a part changed inside them.
// Private to the package's own files.
#include "platform/pptx/Package.h"

#include <QString>
#include <string>
#include <vector>

namespace pptx::packagefiles {

inline constexpr const char* kContentTypes = "[Content_Types].xml";

// A part read after opening that does not parse.
[[noreturn]] void NotWellFormed(const QString& part, const QString& problem);
bool IsRelsName(const QString& name);

// "ppt/slides/_rels/slide1.xml.rels" -> "ppt/slides/slide1.xml"; "_rels/.rels" -> "".
QString RelsSource(const QString& relsName);

// Relationship ids and types and content types repeat over the thousands of parts of a deck: equal
// texts share one string. The pool is bounded; a full pool starts again.
QString Shared(const char* text);

// The key of a part's content type override: its name in lower case (a part name without its
// leading slash).
inline QString OverrideKey(const QString& part) { return part.toLower(); }

} // namespace pptx::packagefiles

namespace pptx {

// A slide's fill announces one element for each text it writes (thousands in a deck): each is kept
// as one block of the size its markup needs, linked to the one announced before it.
struct Package::Entry::Regions {
    struct Region {
        Region* next;
        pugi::xml_node_struct* element;
        size_t size;
        char* Markup() { return reinterpret_cast<char*>(this + 1); }
        const char* Markup() const { return reinterpret_cast<const char*>(this + 1); }
    };
    Region* first = nullptr;
    Regions() = default;
    Regions(const Regions&) = delete;
    Regions& operator=(const Regions&) = delete;
    ~Regions();
    void Add(pugi::xml_node_struct* element, const std::string& markup);
};

} // namespace pptx
