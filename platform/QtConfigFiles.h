// The files Qt itself reads in the user's config folder: its dialogs' settings (QtProject.conf, read and
// stored through QSettings with a lock beside it) and the desktop's list of user folders (user-dirs.dirs).
#pragma once

#include <QStandardPaths>
#include <QString>

namespace Platform {

// Checks Qt's own settings file and its lock in the user's config folder before any dialog reads them.
// Qt opens both with a blocking open and replaces the file when storing: a FIFO would hold the dialog
// for good, a device or FIFO would become a regular file. When either is refused, Qt's user settings
// (every QSettings made by organisation and application name) go to a private folder for this run, and
// the reason is returned ("<file>: It is a named pipe (FIFO), not a regular file"); empty when Qt keeps
// its usual folder. Settings the program keeps name their files explicitly and are not moved.
QString KeepQtUserSettingsOffNodes();

// QStandardPaths::writableLocation, except that the user folders Qt finds in user-dirs.dirs (Documents,
// Desktop, ...) are looked up only when that file is a regular file: Qt reads it with a blocking open.
// A refused file gives the folder Qt uses without one (~/Documents, ~/Desktop, ...).
QString WritableUserLocation(QStandardPaths::StandardLocation location);

} // namespace Platform
