// Path splitting.
#include "core/util/PathString.h"

QString PathGetDirectory(const QString& path)
{
    // Without a "/" the index is -1, so the length becomes 0.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString PathGetFileName(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString PathGetTitle(const QString& path)
{
    const QString name = PathGetFileName(path);
    // Searched in the name alone: "a.b/c" gives "c", ".profile" an empty title.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
