// File-type filters of the open and save dialogs, and the name helpers that go with them.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct FileFilter {
    QString display;    // "description (*.c;*.h)"
    QString patterns;   // "*.c;*.h"
};

// "c;cpp;;h" gives "*.c;*.cpp;*.h": empty items skipped, no trailing ";".
QString ExtensionListToPatterns(const QString& list);

// "All types" first; in document mode then one entry per language in the language map's order, skipping
// languages whose patterns come out empty.
std::vector<FileFilter> BuildFileFilters(bool documentMode);

// The filter as Qt's dialog takes it: patterns separated by spaces, and "*" for "*.*" so that names
// without a dot ("Makefile") stay visible.
QString ToQtNameFilter(const FileFilter& filter);

// A name without "." gets "." and the extension; with replace, everything from the last "." on becomes
// "." and the extension; an empty extension leaves the name alone.
QString ReplaceExtension(const QString& name, const QString& extension, bool replace);

// The extension a filter's display text names first ("C (*.c;*.h)" gives "c"); empty for "*.*".
QString FirstFilterExtension(const QString& display);
