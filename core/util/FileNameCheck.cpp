// Checks on a file name typed by the user, and the network-drive mapping of a path.
#include "core/util/FileNameCheck.h"

#include "core/util/Log.h"

bool CheckFileNameChars(const QString& name)
{
    static const QString kIllegal = QStringLiteral("\\/:*?\"<>");
    bool bad = name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..");
    for (const QChar c : name)
        bad = bad || kIllegal.contains(c);
    if (!bad)
        return true;
    ShowMessageText(MessageError, QStringLiteral("Filename contains some illegal characters:\n       \\ / : * ? \" < >"));
    return false;
}

bool UncPathToDrivePath(const QString& networkPath, QString& drivePath)
{
    Q_UNUSED(networkPath);
    drivePath.clear();
    return false;
}
