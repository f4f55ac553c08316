// SPDX-License-Identifier: GPL-3.0-or-later
// The include check of src/: which folder may include what, and the graph of
// folders, which must have no cycle. The table holds the layout the program
// is built to: windows and input on top, the core below them, logic and
// devices below the core, base at the bottom.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layercheck {

// What a folder must not include.
enum class Kind {
    Folder,        // a project folder and its subfolders, but for `except` and below
    FolderItself,  // the files right in a project folder, not its subfolders
    OtherFolder,   // any project folder but the rule's own
    QtModule,      // any header of a Qt module, as the installed Qt has them
    Library,       // a library's headers (a name in `libraries()`)
};

struct Forbidden {
    Kind kind;
    std::string name;    // "app", "QtWidgets", "SDL"; empty for OtherFolder
    std::string except;  // Folder: a subfolder that stays allowed
};

struct Rule {
    std::vector<std::string> folders;  // folders below src/; "*" for every folder
    Forbidden mustNot;
    std::string allowedFiles;          // regex on the path below src/ of files the rule spares
    std::string why;
};

// The layout: every folder of src/ with its layer, and the rules.
struct Layout {
    std::vector<std::string> folders;
    std::vector<Rule> rules;
};
const Layout& targetLayout();

// The installed Qt's module folders, where a bare <QPushButton> is found.
struct QtFolders {
    std::filesystem::path widgets;
    std::filesystem::path gui;
};

struct Include {
    std::string file;     // path below the source tree's root, "src/core/session.cpp"
    int line = 0;
    std::string text;     // as written, "<QPushButton>" or "\"app/frmpiano.h\""
};

struct Breach {
    Include at;
    std::string rule;     // "core must not include a QtWidgets header (…)"
    std::string line() const;  // "src/core/x.cpp:12: #include <QPushButton>: core must not …"
};

struct Cycle {
    std::vector<std::string> folders;  // "drums", "keyboard", "wave": each includes the next, the last the first
    std::vector<Include> edges;        // one include for each arrow
    std::string line() const;
};

struct Report {
    int filesScanned = 0;
    int includesScanned = 0;
    std::vector<Breach> breaches;
    std::vector<Cycle> cycles;
    std::vector<std::string> unknownFolders;  // folders of src/ the layout has no place for
    bool clean() const { return breaches.empty() && cycles.empty() && unknownFolders.empty(); }
    std::string text() const;  // one line per finding
};

// Scans every C++ file below `srcRoot` (a tree's src/ folder) against the layout.
Report check(const std::filesystem::path& srcRoot, const Layout& layout, const QtFolders& qt);

}  // namespace layercheck
