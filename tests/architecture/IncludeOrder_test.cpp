// Every #include "..." under src/ follows the layer order written in docs/architecture.md: a folder
// includes its own headers, the folders listed for it below, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The platform folders the add-in's layers may use (pptx and window implement the host and are the
// host's own business).
const std::set<std::string> AddinPlatform = {"platform/vb", "platform/shell", "platform/host", "platform/ado",
                                             "platform/excel"};

std::set<std::string> With(std::set<std::string> base, std::initializer_list<const char*> more)
{
    for (const char* folder : more)
        base.insert(folder);
    return base;
}

// folder -> the folders it may include besides itself.
const std::map<std::string, std::set<std::string>>& Layers()
{
    static const std::map<std::string, std::set<std::string>> layers = [] {
        std::map<std::string, std::set<std::string>> l;
        l["platform/vb"] = {};
        l["platform/shell"] = {"platform/vb"};
        l["platform/host"] = {"platform/vb"};
        l["platform/ado"] = {"platform/vb"};
        l["platform/zip"] = {};
        l["platform/excel"] = {"platform/vb", "platform/zip"};
        l["platform/pptx"] = {"platform/host", "platform/vb", "platform/zip"};
        l["platform/window"] = {"platform/pptx", "platform/host", "platform/vb"};
        l["services"] = AddinPlatform;
        l["connections"] = With(AddinPlatform, {"services"});
        l["connections/dialogs"] = With(l["connections"], {"connections"});
        l["model"] = With(l["connections"], {"connections"});
        l["runtime"] = With(l["model"], {"model"});
        l["pages"] = With(l["model"], {"model", "connections/dialogs"});
        l["pages/combined"] = With(l["pages"], {"pages"});
        l["settings"] = With(l["model"], {"model", "connections/dialogs"});
        l["addin"] = With(l["model"], {"model", "connections/dialogs", "runtime", "pages", "settings"});
        l["addin/builds"] = With(l["addin"], {"addin"});
        return l;
    }();
    return layers;
}

// The layer a path below src/ belongs to: the longest folder of the table it lies in.
std::optional<std::string> LayerOf(const std::string& dir)
{
    std::optional<std::string> best;
    for (const auto& [folder, allowed] : Layers()) {
        if ((dir == folder || dir.rfind(folder + "/", 0) == 0) && (!best || folder.size() > best->size()))
            best = folder;
    }
    return best;
}

std::string Parent(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

struct Violation {
    std::string file;
    int line;
    std::string include;
    std::string why;
};

// Checks one source file (path relative to src/) given its lines.
std::vector<Violation> Check(const std::string& file, const std::vector<std::string>& lines)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Violation> out;
    const std::optional<std::string> from = LayerOf(Parent(file));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_search(lines[i], m, include))
            continue;
        const std::string target = m[1];
        const int line = static_cast<int>(i) + 1;
        if (!from) {
            out.push_back({file, line, target, "the folder is not in the layer table"});
            continue;
        }
        if (target.find('/') == std::string::npos)
            continue; // a header beside the file
        const std::optional<std::string> to = LayerOf(Parent(target));
        if (!to)
            out.push_back({file, line, target, "names no folder of the layer table"});
        else if (*to != *from && !Layers().at(*from).count(*to))
            out.push_back({file, line, target, *from + " may not include " + *to});
    }
    return out;
}

std::string Describe(const std::vector<Violation>& violations)
{
    std::string text;
    for (const Violation& v : violations)
        text += "src/" + v.file + ":" + std::to_string(v.line) + ": #include \"" + v.include + "\" (" + v.why + ")\n";
    return text;
}

} // namespace

TEST(IncludeOrder, EverySourceFollowsTheLayerOrder)
{
    const fs::path src = fs::path(KG_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    std::vector<Violation> violations;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        const auto found = Check(fs::relative(entry.path(), src).generic_string(), lines);
        violations.insert(violations.end(), found.begin(), found.end());
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(violations.empty()) << Describe(violations);
}

// The checker itself: what it lets through and what it names.
TEST(IncludeOrder, NamesTheFileLineAndOffendingInclude)
{
    struct Case {
        const char* file;
        const char* line;
        const char* expected; // "" when allowed
    };
    const Case cases[] = {
        {"model/Neighbours.cpp", "#include \"runtime/frmProgressMeter.h\"",
         "src/model/Neighbours.cpp:2: #include \"runtime/frmProgressMeter.h\" (model may not include runtime)\n"},
        {"services/modX.cpp", "  #  include \"model/Tags.h\"",
         "src/services/modX.cpp:2: #include \"model/Tags.h\" (services may not include model)\n"},
        {"platform/vb/Convert.cpp", "#include \"platform/shell/Shell.h\"",
         "src/platform/vb/Convert.cpp:2: #include \"platform/shell/Shell.h\" (platform/vb may not include platform/shell)\n"},
        {"platform/host/Shape.h", "#include \"services/Globals.h\"",
         "src/platform/host/Shape.h:2: #include \"services/Globals.h\" (platform/host may not include services)\n"},
        {"runtime/clsRuntime.cpp", "#include \"platform/pptx/Package.h\"",
         "src/runtime/clsRuntime.cpp:2: #include \"platform/pptx/Package.h\" (runtime may not include platform/pptx)\n"},
        {"connections/modPaths.cpp", "#include \"connections/dialogs/DialogSupport.h\"",
         "src/connections/modPaths.cpp:2: #include \"connections/dialogs/DialogSupport.h\" (connections may not include "
         "connections/dialogs)\n"},
        {"newfolder/X.cpp", "#include \"services/Globals.h\"",
         "src/newfolder/X.cpp:2: #include \"services/Globals.h\" (the folder is not in the layer table)\n"},
        {"model/X.cpp", "#include \"nowhere/Y.h\"",
         "src/model/X.cpp:2: #include \"nowhere/Y.h\" (names no folder of the layer table)\n"},
        {"runtime/X.cpp", "#include \"model/Tags.h\"", ""},
        {"pages/combined/X.cpp", "#include \"pages/PageSupport.h\"", ""},
        {"addin/builds/GL2003/Entry.cpp", "#include \"addin/Connect.h\"", ""},
        {"platform/window/X.cpp", "#include \"platform/pptx/Package.h\"", ""},
        {"model/X.cpp", "#include \"Local.h\"", ""},
        {"model/X.cpp", "#include <QString>", ""},
        {"model/X.cpp", "// #include \"runtime/Y.h\" is a comment", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(Check(c.file, {"// first line", c.line})), c.expected) << c.file << " " << c.line;
}
