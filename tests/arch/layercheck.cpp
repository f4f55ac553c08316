// SPDX-License-Identifier: GPL-3.0-or-later
#include "layercheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <queue>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace layercheck {

namespace {

// The logic and device folders: below the core, above base.
const std::vector<std::string> kBelowCore = {"midi", "keyboard", "drums", "recorder", "wave", "settings"};

// The headers of the libraries that only their device may include.
struct Library {
    std::string name;
    // Matched with regex_match against the whole text between the brackets. For example,
    // "SDL_joystick.h" fits SDL(_\w+)?\.h, but "mySDL.h" does not.
    std::regex headers;
};
// Built once on the first call as a function-local static, so each pattern is compiled only once
// for all scans.
const std::vector<Library>& libraries() {
    static const std::vector<Library> all = {
        {"SDL", std::regex(R"(^(SDL2/.*|SDL(_\w+)?\.h)$)")},
        {"FluidSynth", std::regex(R"(^fluidsynth(\.h|/.*)$)")},
        {"RtMidi", std::regex(R"(^(rtmidi/.*|RtMidi\.h)$)")},
        {"libpulse", std::regex(R"(^pulse/.*$)")},
        {"libsndfile", std::regex(R"(^sndfile\.hh?$)")},
        {"D-Bus", std::regex(R"(^(dbus/.*|QtDBus(/.*)?|QDBus\w*|qdbus\w*\.h)$)")},
    };
    return all;
}

// True when folder is top itself or lies below it. The added slash keeps "apps" from counting as
// within "app", while "app/toolkit" does count.
bool within(const std::string& folder, const std::string& top) {
    return folder == top || folder.starts_with(top + "/");
}

// Builds the phrase that follows "must not include" in a breach message; check then appends the
// rule's reason in parentheses.
std::string describe(const Forbidden& f) {
    switch (f.kind) {
    case Kind::Folder:
        // With an exception, such as name "app" and except "app/toolkit", this gives "app/ outside
        // app/toolkit/".
        return f.except.empty() ? "anything of " + f.name + "/" : f.name + "/ outside " + f.except + "/";
    case Kind::FolderItself: return "the files of " + f.name + "/ itself";
    case Kind::OtherFolder: return "another project folder";
    case Kind::QtModule: return "a " + f.name + " header";
    case Kind::Library: return f.name;
    }
    return {};
}

bool isCppFile(const fs::path& p) {
    // The extension is compared with its dot and case as written, so a file named "x.CPP" or with
    // no extension is not scanned.
    static const std::set<std::string> exts = {".h", ".hh", ".hpp", ".c", ".cc", ".cpp", ".cxx", ".inl", ".ipp"};
    return exts.contains(p.extension().string());
}

// The root itself comes out of lexically_relative as "." and becomes the empty string here, so a
// file lying straight in the root has folder "".
std::string slashed(const fs::path& p) {
    std::string s = p.generic_string();
    return s == "." ? std::string() : s;
}

// A header of the installed Qt module whose folder is `dir`: <QtWidgets/QLabel>,
// <QtWidgets>, and bare <QPushButton> or <qpushbutton.h> found in that folder.
bool inQtModule(const std::string& inc, const fs::path& dir) {
    // check passes an empty folder for any Qt module other than QtWidgets and QtGui, so such a
    // module matches nothing.
    if (dir.empty()) return false;
    const std::string module = dir.filename().string();
    if (inc == module || inc.starts_with(module + "/")) return true;
    // Any other path containing a slash points elsewhere, so only bare names reach the file lookup
    // below.
    if (inc.find('/') != std::string::npos) return false;
    std::error_code ec;
    // A bare name counts when the module folder holds a file of that name. The error_code overload
    // turns a failed lookup into false instead of an exception.
    return fs::is_regular_file(dir / inc, ec);
}

// What an include line points at, as decided by resolve in check.
struct Target {
    bool project = false;
    std::string folder;   // project folder below src/, when `project`
    std::string path;     // as written between the brackets
};

}  // namespace

const Layout& targetLayout() {
    static const Layout layout = [] {
        Layout l;
        l.folders = {"app", "app/windows", "app/input", "app/about", "app/toolkit", "core", "base"};
        // The logic and device folders are appended after the app, core and base entries,
        // completing the list of accepted folders.
        l.folders.insert(l.folders.end(), kBelowCore.begin(), kBelowCore.end());
        const std::vector<std::string> everywhere = {"*"};
        // A "*" folder list binds every folder, including the root's "" and folders missing from
        // the layout. A non-empty allowedFiles regex must match the whole path below the root.
        l.rules = {
            {{"base"}, {Kind::OtherFolder, "", ""}, "", "base is the ground and stands on nothing of the project"},
            {{"base"}, {Kind::QtModule, "QtWidgets", ""}, "", "base is Qt Core only"},
            {{"base"}, {Kind::QtModule, "QtGui", ""}, "", "base is Qt Core only"},
            {{"core"}, {Kind::Folder, "app", ""}, "", "arrows run down: the core knows no window"},
            {{"core"}, {Kind::QtModule, "QtWidgets", ""}, "", "the core runs under QCoreApplication"},
            {{"core"}, {Kind::QtModule, "QtGui", ""}, "", "the core runs under QCoreApplication"},
            {kBelowCore, {Kind::Folder, "app", ""}, "", "arrows run down: logic and devices know no window"},
            {kBelowCore, {Kind::Folder, "core", ""}, "", "arrows run down: logic and devices know no session"},
            {kBelowCore, {Kind::QtModule, "QtWidgets", ""}, "", "no widget below the windows"},
            {{"app/toolkit"}, {Kind::Folder, "core", ""}, "", "the widget helpers know no session"},
            {{"app/toolkit"}, {Kind::Folder, "app", "app/toolkit"}, "", "the widget helpers know no window"},
            {{"app/windows", "app/input", "app/about"}, {Kind::FolderItself, "app", ""}, "",
             "the main window includes the windows and the input layer, never the other way"},
            {everywhere, {Kind::Library, "SDL", ""}, R"(drums/joystick\.[^/]*|wave/[^/]*|base/sdlusers\.[^/]*)",
             "SDL belongs to its devices, the joystick and the wave device, and to the one place that starts and "
             "ends it"},
            {everywhere, {Kind::Library, "FluidSynth", ""}, R"(midi/fluidsynth[^/]*)",
             "FluidSynth belongs to the FluidSynth port"},
            {everywhere, {Kind::Library, "RtMidi", ""}, R"(midi/(rtmidi|midiin|midiports)[^/]*)",
             "RtMidi belongs to the external ports, in and out"},
            {everywhere, {Kind::Library, "libpulse", ""}, R"((midi|wave)/[^/]*|base/pulseconnection\.[^/]*)",
             "the sound server belongs to the synthesizer's output and the wave device, and to the one place that "
             "connects to it"},
            {everywhere, {Kind::Library, "libsndfile", ""}, R"(wave/[^/]*)",
             "WAVE files belong to the wave device"},
            {everywhere, {Kind::Library, "D-Bus", ""}, R"(base/realtime\.[^/]*)",
             "the system bus belongs to the request for real-time priority"},
        };
        return l;
    }();
    return layout;
}

// Gives, for example, "src/core/x.cpp:12: #include <QPushButton>: core must not include a
// QtWidgets header (…)".
std::string Breach::line() const { return at.file + ":" + std::to_string(at.line) + ": #include " + at.text + ": " + rule; }

std::string Cycle::line() const {
    std::string s = "cycle between folders: ";
    for (const auto& f : folders) s += f + " -> ";
    // front() needs at least one folder; check builds each cycle from a strongly connected part of
    // two or more folders.
    s += folders.front() + " (";
    // edges[i] is the include behind the arrow from folders[i] to the next folder, closing with
    // the arrow from the last folder back to the first.
    for (size_t i = 0; i < edges.size(); ++i) {
        if (i) s += "; ";
        s += edges[i].file + ":" + std::to_string(edges[i].line) + " includes " + edges[i].text;
    }
    return s + ")";
}

// Lists unknown folders first, then breaches, then cycles; the result is empty when clean() holds.
std::string Report::text() const {
    std::string s;
    for (const auto& f : unknownFolders)
        s += "src/" + f + ": folder not in the layer table (give it a place in the layout)\n";
    for (const auto& b : breaches) s += b.line() + "\n";
    for (const auto& c : cycles) s += c.line() + "\n";
    return s;
}

// Works in three passes: list the tree, then scan each include line against the rules while
// recording arrows between folders, then find cycles among those arrows.
Report check(const fs::path& srcRoot, const Layout& layout, const QtFolders& qt) {
    Report report;
    const std::string rootName = srcRoot.filename().string();  // "src"

    std::set<std::string> topFolders;
    std::vector<fs::path> files;
    std::set<std::string> foldersWithFiles;
    for (const auto& e : fs::recursive_directory_iterator(srcRoot)) {
        const std::string rel = slashed(e.path().lexically_relative(srcRoot));
        // Records only the direct subfolders of the root; resolve uses them to tell project
        // includes such as "midi/port.h" from library ones.
        if (e.is_directory() && rel.find('/') == std::string::npos) topFolders.insert(rel);
        if (!e.is_regular_file()) continue;
        // Every folder holding any regular file, C++ or not, must appear in the layout. The root
        // shows as "" and is reported as ".".
        foldersWithFiles.insert(slashed(e.path().parent_path().lexically_relative(srcRoot)));
        if (isCppFile(e.path())) files.push_back(e.path());
    }
    // The layout's top folders count even when absent from the tree, so an include naming one
    // still resolves as a project include.
    for (const auto& f : layout.folders) topFolders.insert(f.substr(0, f.find('/')));
    // Sorting fixes the order of breaches and makes the first include recorded per arrow
    // independent of directory listing order.
    std::sort(files.begin(), files.end());
    for (const auto& f : foldersWithFiles)
        if (std::find(layout.folders.begin(), layout.folders.end(), f) == layout.folders.end())
            report.unknownFolders.push_back(f.empty() ? "." : f);

    // A quoted include found next to the including file and inside the root takes the folder where
    // the file lies; for example, "helper.h" from base/paths.cpp gives base. Otherwise, a path
    // whose first component is a top folder takes the folder from the written path. Anything else
    // counts as external.
    auto resolve = [&](const fs::path& file, char bracket, const std::string& inc) {
        Target t{false, "", inc};
        std::error_code ec;
        if (bracket == '"' && fs::is_regular_file(file.parent_path() / inc, ec)) {
            const fs::path at = (file.parent_path() / inc).lexically_normal().parent_path();
            const std::string rel = slashed(at.lexically_relative(srcRoot));
            // A file found outside the root yields a relative path starting with "..", so it falls
            // through to the prefix test.
            if (!rel.starts_with("..")) return Target{true, rel, inc};
        }
        const auto slash = inc.find('/');
        if (slash != std::string::npos && topFolders.contains(inc.substr(0, slash)))
            return Target{true, slashed(fs::path(inc).parent_path()), inc};
        return t;
    };

    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    // Keyed by (from folder, to folder). try_emplace keeps the first include seen, which, given
    // the sorted files, comes from the earliest file and line; cycles cite these as their edges.
    std::map<std::pair<std::string, std::string>, Include> arrows;  // first include of each folder arrow

    for (const auto& file : files) {
        ++report.filesScanned;
        const std::string rel = slashed(file.lexically_relative(srcRoot));
        const std::string folder = slashed(fs::path(rel).parent_path());
        std::ifstream in(file);
        std::string text;
        int lineNo = 0;
        while (std::getline(in, text)) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(text, m, includeLine)) continue;
            ++report.includesScanned;
            const char bracket = m[1].str()[0];
            const std::string inc = m[2].str();
            const Include at{rootName + "/" + rel, lineNo,
                             bracket == '<' ? "<" + inc + ">" : "\"" + inc + "\""};
            const Target target = resolve(file, bracket, inc);
            // Includes within the own folder record no arrow, so no folder ever points at itself.
            if (target.project && target.folder != folder) {
                arrows.try_emplace({folder, target.folder}, at);
            }
            for (const auto& rule : layout.rules) {
                const bool applies = std::any_of(rule.folders.begin(), rule.folders.end(),
                                                 [&](const std::string& f) { return f == "*" || f == folder; });
                if (!applies) continue;
                // A file whose whole path matches allowedFiles is spared; for example,
                // "drums/joystick.cpp" matches the SDL rule's drums/joystick\.[^/]*.
                if (!rule.allowedFiles.empty() && std::regex_match(rel, std::regex(rule.allowedFiles))) continue;
                const Forbidden& f = rule.mustNot;
                bool hit = false;
                switch (f.kind) {
                case Kind::Folder:
                    // In app/toolkit, "app/about/fittext.h" lies within app but not within
                    // app/toolkit, so it hits, while "app/toolkit/toolkit.h" is spared.
                    hit = target.project && within(target.folder, f.name) &&
                          !(!f.except.empty() && within(target.folder, f.except));
                    break;
                // Only the folder itself: from app/windows, "app/frmpiano.h" (folder "app") hits,
                // but "app/windows/frmtone.h" does not.
                case Kind::FolderItself: hit = target.project && target.folder == f.name; break;
                // Hits any project target outside the own folder and its subfolders, for example
                // base including "settings/settings.h".
                case Kind::OtherFolder: hit = target.project && !within(target.folder, folder); break;
                case Kind::QtModule:
                    // Only angle-bracket includes that did not resolve to the project are looked
                    // up in the installed module folders.
                    hit = !target.project && bracket == '<' &&
                          inQtModule(inc, f.name == "QtWidgets" ? qt.widgets : f.name == "QtGui" ? qt.gui : fs::path());
                    break;
                case Kind::Library:
                    for (const auto& lib : libraries())
                        if (lib.name == f.name && std::regex_match(inc, lib.headers)) hit = !target.project;
                    break;
                }
                // A root file's folder "" is named "src" in the message. Each matching rule adds
                // its own breach, so one include line can be reported under several rules.
                if (hit)
                    report.breaches.push_back({at, (folder.empty() ? std::string("src") : folder) + " must not include " +
                                                       describe(f) + " (" + rule.why + ")"});
            }
        }
    }

    // Cycles: the strongly connected parts of the folder graph (Tarjan), and
    // in each the shortest way round from its first folder by name.
    std::map<std::string, std::vector<std::string>> next;
    // Builds the adjacency lists from the arrows. The second line makes every target a node of
    // next, even one with no arrows of its own.
    for (const auto& [arrow, at] : arrows) {
        next[arrow.first].push_back(arrow.second);
        next[arrow.second];
    }
    // Tarjan's bookkeeping: index holds the visit order, and low holds the smallest index
    // reachable through the subtree and through arrows back to folders still on the stack.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> parts;
    int counter = 0;
    // Declared as std::function so the lambda can call itself recursively; the recursion depth is
    // bounded by the number of folders.
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack.insert(v);
        for (const auto& w : next[v]) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        // v is the root of a strongly connected part, and every folder above it on the stack
        // belongs to that part.
        if (low[v] == index[v]) {
            std::vector<std::string> part;
            std::string w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack.erase(w);
                part.push_back(w);
            } while (w != v);
            // A part of one folder is no cycle, because arrows from a folder to itself are never
            // recorded.
            if (part.size() > 1) parts.push_back(part);
        }
    };
    // next is an ordered map, so roots are tried in name order and the parts found do not depend
    // on scan order.
    for (const auto& [v, ws] : next)
        if (!index.contains(v)) visit(v);

    // Runs a breadth-first search from the part's alphabetically first folder, staying inside the
    // part, until an arrow back to that folder appears. This gives a shortest way round, such as
    // drums -> keyboard -> wave -> drums.
    for (auto& part : parts) {
        std::sort(part.begin(), part.end());
        const std::set<std::string> members(part.begin(), part.end());
        const std::string start = part.front();
        std::map<std::string, std::string> cameFrom;
        std::queue<std::string> todo;
        todo.push(start);
        std::string last;
        // last stays empty until an arrow back to start is seen; a strongly connected part of two
        // or more folders always contains one.
        while (!todo.empty() && last.empty()) {
            const std::string v = todo.front();
            todo.pop();
            for (const auto& w : next[v]) {
                if (!members.contains(w)) continue;
                if (w == start) {
                    last = v;
                    break;
                }
                if (!cameFrom.contains(w)) {
                    cameFrom[w] = v;
                    todo.push(w);
                }
            }
        }
        Cycle c;
        // Follows cameFrom back from last to start, inserting each folder at the front, so the
        // folders come out in walking order.
        for (std::string v = last; v != start; v = cameFrom[v]) c.folders.insert(c.folders.begin(), v);
        c.folders.insert(c.folders.begin(), start);
        for (size_t i = 0; i < c.folders.size(); ++i)
            c.edges.push_back(arrows.at({c.folders[i], c.folders[(i + 1) % c.folders.size()]}));
        report.cycles.push_back(c);
    }
    // Cycles are ordered by their folder lists, so the report reads the same on every run.
    std::sort(report.cycles.begin(), report.cycles.end(),
              [](const Cycle& a, const Cycle& b) { return a.folders < b.folders; });
    return report;
}

}  // namespace layercheck
