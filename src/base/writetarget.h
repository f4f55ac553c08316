// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The file a save to `path` really replaces, or an empty string when the save
// must not happen (then `why`, when given, says why in a few words).
//
// A path that is not a symbolic link is returned as it is. A link is followed
// to its end, and the file at the end is what gets replaced: the link stays a
// link, and the new file is renamed over the old one beside it. A link is
// refused when its end
//  - is a file another user owns, or anything but a regular file;
//  - does not exist yet and would be made in a folder another user owns;
//  - lies outside `folder`, when `folder` is given (the program's own
//    folders: nothing the program keeps there is written elsewhere).
// Pass an empty `folder` for a place the user chose in a dialog.
QString resolveWriteTarget(const QString& path, const QString& folder, QString* why = nullptr);

// resolveWriteTarget() for one of the program's own files: the folder is the
// one `path` is in.
QString resolveOwnFileTarget(const QString& path, QString* why = nullptr);
