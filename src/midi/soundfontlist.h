// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The SoundFonts installed on the machine, as the Sound Settings window lists
// them: by the name each file carries inside, with its file name and size.
struct SoundFontEntry {
    QString path;      // links resolved
    QString name;      // the file's own name for itself, else the file name without its suffix
    QString fileName;  // of `path`
    qint64 bytes = 0;
};

// Where SoundFonts are installed: the system's folders, then "soundfonts"
// under $XDG_DATA_HOME (or ~/.local/share) and under each of $XDG_DATA_DIRS
// (or /usr/local/share and /usr/share), each folder once.
QStringList soundFontFolders();

// The .sf2 and .sf3 files (any letter case) directly in `folders`, links
// resolved and each file listed once, in the order found; a file that is not
// a SoundFont (no RIFF "sfbk" at its start) or cannot be read is left out.
std::vector<SoundFontEntry> findSoundFonts(const QStringList& folders);

// One file as the list shows it, or an entry with an empty path when it is
// no readable SoundFont.
SoundFontEntry describeSoundFont(const QString& path);

// "Fluid R3 GM (FluidR3_GM.sf2, 141.5 MB)"
QString soundFontLabel(const SoundFontEntry& entry);

// True for a name ending in .sf2 or .sf3, in any letter case.
bool hasSoundFontSuffix(const QString& path);
