// Every include of our own headers under src/, app/ and bench/ follows the layer order written in
// docs/architecture.md: a folder includes its own headers, the folders listed for it below, and nothing
// else. The compiler holds the targets to the same table (cmake/Grenlow.cmake gives each row a folder
// of links under <build>/layers); the last tests check those folders and that an include they leave
// out does not compile.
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
        l["platform/window"] = With(l["platform/pptx"], {"platform/pptx"});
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
        // The front end loads the add-in's upper layers and includes none of them.
        l["app"] = With(With(l["model"], {"model"}), {"platform/window", "platform/pptx", "platform/zip"});
        l["bench"] = With(With(l["runtime"], {"runtime"}), {"platform/pptx", "platform/zip"});
        return l;
    }();
    return layers;
}

// The layer a folder belongs to: the longest folder of the table it lies in. Folders of src/ are named
// without "src/", those of app/ and bench/ with their top folder.
std::optional<std::string> LayerOf(std::string dir)
{
    if (dir.rfind("src/", 0) == 0)
        dir = dir.substr(4);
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

// The top folders of src/ (an include in angle brackets that starts with one of them is one of ours).
bool NamesOurFolder(const std::string& target)
{
    const std::string top = target.substr(0, target.find('/'));
    for (const auto& [folder, allowed] : Layers()) {
        if (folder.substr(0, folder.find('/')) == top && top != "app" && top != "bench")
            return true;
    }
    return false;
}

// Checks one source file (path relative to the source root) given its lines.
std::vector<Violation> Check(const std::string& file, const std::vector<std::string>& lines)
{
    static const std::regex include(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
    std::vector<Violation> out;
    const std::optional<std::string> from = LayerOf(Parent(file));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_search(lines[i], m, include))
            continue;
        const bool quoted = m[1] == "\"";
        const std::string target = m[2];
        const int line = static_cast<int>(i) + 1;
        if (!quoted && (target.find('/') == std::string::npos || !NamesOurFolder(target)))
            continue; // a library's header
        if (!from) {
            out.push_back({file, line, target, "the folder is not in the layer table"});
            continue;
        }
        if (target.find('/') == std::string::npos)
            continue; // a header beside the file
        const std::optional<std::string> to = LayerOf(Parent(target));
        if (target.rfind("../", 0) == 0 || target.rfind("./", 0) == 0)
            out.push_back({file, line, target, "is written relative to the file's folder"});
        else if (!to)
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
        text += v.file + ":" + std::to_string(v.line) + ": #include \"" + v.include + "\" (" + v.why + ")\n";
    return text;
}

} // namespace

TEST(IncludeOrder, EverySourceFollowsTheLayerOrder)
{
    const fs::path root(KG_SOURCE_DIR);
    std::vector<Violation> violations;
    int files = 0;
    for (const char* top : {"src", "app", "bench"}) {
        ASSERT_TRUE(fs::is_directory(root / top)) << root / top;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            ++files;
            std::ifstream in(entry.path());
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            const auto found = Check(fs::relative(entry.path(), root).generic_string(), lines);
            violations.insert(violations.end(), found.begin(), found.end());
        }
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
        {"src/model/Neighbours.cpp", "#include \"runtime/frmProgressMeter.h\"",
         "src/model/Neighbours.cpp:2: #include \"runtime/frmProgressMeter.h\" (model may not include runtime)\n"},
        {"src/services/modX.cpp", "  #  include \"model/Tags.h\"",
         "src/services/modX.cpp:2: #include \"model/Tags.h\" (services may not include model)\n"},
        {"src/services/modX.cpp", "#include <model/Tags.h>",
         "src/services/modX.cpp:2: #include \"model/Tags.h\" (services may not include model)\n"},
        {"src/platform/vb/Convert.cpp", "#include \"platform/shell/Shell.h\"",
         "src/platform/vb/Convert.cpp:2: #include \"platform/shell/Shell.h\" (platform/vb may not include platform/shell)\n"},
        {"src/platform/host/Shape.h", "#include \"services/AddinSession.h\"",
         "src/platform/host/Shape.h:2: #include \"services/AddinSession.h\" (platform/host may not include services)\n"},
        {"src/runtime/clsRuntime.cpp", "#include \"platform/pptx/Package.h\"",
         "src/runtime/clsRuntime.cpp:2: #include \"platform/pptx/Package.h\" (runtime may not include platform/pptx)\n"},
        {"src/services/X.cpp", "#include \"platform/zip/CheckedZip.h\"",
         "src/services/X.cpp:2: #include \"platform/zip/CheckedZip.h\" (services may not include platform/zip)\n"},
        {"src/connections/modPaths.cpp", "#include \"connections/dialogs/DialogSupport.h\"",
         "src/connections/modPaths.cpp:2: #include \"connections/dialogs/DialogSupport.h\" (connections may not include "
         "connections/dialogs)\n"},
        // Quoted includes are looked up beside the file first, where the compiler cannot stop them.
        {"src/connections/modPaths.cpp", "#include \"dialogs/DialogSupport.h\"",
         "src/connections/modPaths.cpp:2: #include \"dialogs/DialogSupport.h\" (names no folder of the layer table)\n"},
        {"src/model/X.cpp", "#include \"../runtime/clsRuntime.h\"",
         "src/model/X.cpp:2: #include \"../runtime/clsRuntime.h\" (is written relative to the file's folder)\n"},
        {"src/model/X.cpp", "#include \"./Tags.h\"",
         "src/model/X.cpp:2: #include \"./Tags.h\" (is written relative to the file's folder)\n"},
        {"src/newfolder/X.cpp", "#include \"services/AddinSession.h\"",
         "src/newfolder/X.cpp:2: #include \"services/AddinSession.h\" (the folder is not in the layer table)\n"},
        {"src/model/X.cpp", "#include \"nowhere/Y.h\"",
         "src/model/X.cpp:2: #include \"nowhere/Y.h\" (names no folder of the layer table)\n"},
        {"app/grenlow/X.cpp", "#include \"addin/Connect.h\"",
         "app/grenlow/X.cpp:2: #include \"addin/Connect.h\" (app may not include addin)\n"},
        {"app/grenlow/X.cpp", "#include \"runtime/clsRuntime.h\"",
         "app/grenlow/X.cpp:2: #include \"runtime/clsRuntime.h\" (app may not include runtime)\n"},
        {"bench/model/X.cpp", "#include \"pages/PageSupport.h\"",
         "bench/model/X.cpp:2: #include \"pages/PageSupport.h\" (bench may not include pages)\n"},
        {"src/runtime/X.cpp", "#include \"model/Tags.h\"", ""},
        {"src/pages/combined/X.cpp", "#include \"pages/PageSupport.h\"", ""},
        {"src/addin/builds/GL2003/Entry.cpp", "#include \"addin/Connect.h\"", ""},
        {"src/platform/window/X.cpp", "#include \"platform/pptx/Package.h\"", ""},
        {"app/grenlow/example/X.cpp", "#include \"platform/window/SlideDrawing.h\"", ""},
        {"app/grenlow/X.cpp", "#include \"model/TagLayout.h\"", ""},
        {"bench/runtime/X.cpp", "#include \"runtime/clsRuntime.h\"", ""},
        {"src/model/X.cpp", "#include \"Local.h\"", ""},
        {"src/model/X.cpp", "#include <QString>", ""},
        {"src/model/X.cpp", "#include <QtCore/QString>", ""},
        {"src/model/X.cpp", "#include <sys/resource.h>", ""},
        {"src/model/X.cpp", "// #include \"runtime/Y.h\" is a comment", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(Check(c.file, {"// first line", c.line})), c.expected) << c.file << " " << c.line;
}

// The folders the compiler is given (<build>/layers/<row>, '/' written '-') hold, for each row of the
// table, the row's own folder and the folders it may include, and nothing else: a folder of src/ with a
// row nested in it that the row may not include is there without that row.
TEST(IncludeOrder, TheCompilersFoldersHoldWhatTheTableAllows)
{
    const fs::path layers = fs::path(KG_BINARY_DIR) / "layers";
    for (const auto& [row, allowed] : Layers()) {
        std::string name = row;
        std::replace(name.begin(), name.end(), '/', '-');
        const fs::path folder = layers / name;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        std::set<std::string> expected = allowed;
        if (fs::is_directory(fs::path(KG_SOURCE_DIR) / "src" / row))
            expected.insert(row);
        std::set<std::string> found;
        std::set<std::string> unknown;
        for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            const std::string dir = Parent(entry.path().lexically_relative(folder).generic_string());
            if (const std::optional<std::string> layer = LayerOf(dir))
                found.insert(*layer);
            else
                unknown.insert(dir);
        }
        EXPECT_EQ(found, expected) << row;
        EXPECT_EQ(unknown, std::set<std::string>{}) << row;
    }
}
