// Dictionary file locations and the line reader shared by completion and the spell checker.
#include "editing/spelling/DictionaryFiles.h"

#include "core/util/AppGlobals.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <utility>

namespace DictionaryFiles {

QString Locate(const QString& fileName)
{
    const QString own = QDir(AppFolder).filePath(QStringLiteral("Dictionary/") + fileName);
    if (QFile::exists(own))
        return own;
    const QString system =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("hunspell/") + fileName);
    return system.isEmpty() ? own : system;
}

QString PersonalPath()
{
    return QDir(AppFolder).filePath(QStringLiteral("Dictionary/Personal.dic"));
}

WordLines ReadWordLines(const QString& path, bool skipCount, QChar cutAt)
{
    WordLines result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    bool first = true;
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        if (std::exchange(first, false) && skipCount)
            continue;
        QString line = QString::fromUtf8(bytes);
        if (!cutAt.isNull())
            line = line.section(cutAt, 0, 0);
        if (line.isEmpty())
            continue;
        if (line.size() > kMaxWordChars)
            result.tooLong.append(line);
        else
            result.words.append(line);
    }
    return result;
}

} // namespace DictionaryFiles
