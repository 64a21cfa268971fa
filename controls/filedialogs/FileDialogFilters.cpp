// File-type filters of the open and save dialogs.
#include "controls/filedialogs/FileDialogFilters.h"

#include "core/language/LexerMap.h"

#include <QRegularExpression>

namespace {

// Builds the file dialogs' filters from the extension lists in LexerMap and takes the built
// strings apart again. MakeFileFilter fixes the format the other functions rely on: the
// description, then " (", the patterns separated by ";", and ")". ToQtNameFilter and
// FirstFilterExtension parse that text, so a change to the format has to be made in all three.
// BuildFileFilters reads the map as it is at the call, so the languages have to be loaded first.
FileFilter MakeFileFilter(const QString& description, const QString& patterns)
{
    return FileFilter{description + QStringLiteral(" (") + patterns + u')', patterns};
}

} // namespace

QString ExtensionListToPatterns(const QString& list)
{
    QStringList patterns;
    for (const QString& item : list.split(u';', Qt::SkipEmptyParts))
        patterns.append(QStringLiteral("*.") + item);
    return patterns.join(u';');
}

std::vector<FileFilter> BuildFileFilters(bool documentMode)
{
    std::vector<FileFilter> filters{MakeFileFilter(QStringLiteral("All types"), QStringLiteral("*.*"))};
    if (!documentMode)
        return filters;
    for (const auto& [name, lexer] : LexerMap) {
        const QString patterns = ExtensionListToPatterns(lexer.extensions);
        // A list that is empty or holds just ";" leaves no patterns, as with an entry that has
        // styles but no extensions.
        if (!patterns.isEmpty())
            filters.push_back(MakeFileFilter(lexer.description, patterns));
    }
    return filters;
}

QString ToQtNameFilter(const FileFilter& filter)
{
    QStringList patterns = filter.patterns.split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
        if (pattern == u"*.*")
            pattern = QStringLiteral("*");
    }
    // The last " (" starts the patterns, so a description with brackets of its own survives:
    // "Basic (old) (*.bas)" keeps "Basic (old)".
    const qsizetype open = filter.display.lastIndexOf(QStringLiteral(" ("));
    const QString description = open < 0 ? filter.display : filter.display.left(open);
    return description + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QString ReplaceExtension(const QString& name, const QString& extension, bool replace)
{
    if (extension.isEmpty())
        return name;
    // The last dot counts: with "zip", "a.tar.gz" becomes "a.tar.zip" when replacing and stays as
    // it is otherwise.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return name + u'.' + extension;
    if (replace)
        return name.left(dot) + u'.' + extension;
    return name;
}

QString FirstFilterExtension(const QString& display)
{
    const qsizetype dot = display.indexOf(u'.');
    if (dot < 0)
        return QString();
    QString rest = display.mid(dot + 1);
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[;)]")));
    if (end >= 0)
        rest.truncate(end);
    // "All types (*.*)" has been cut down to "*" here, which is a wildcard and no extension to
    // append to a name.
    return rest.startsWith(u'*') ? QString() : rest;
}
