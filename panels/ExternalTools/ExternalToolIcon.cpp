// An external tool's icon file, or its program's file-type icon.
#include "panels/ExternalTools/ExternalToolIcon.h"

#include "core/shell/ShellIconCache.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QPixmap>
#include <QStandardPaths>

namespace {

// Icon files are small: a larger one is no icon.
constexpr qint64 kMaxIconFileBytes = 4 * 1024 * 1024;

// The picture in the file, read by the name's own bytes (a folder whose name is not UTF-8 too); null
// when there is none.
QPixmap PictureInFile(const QString& path)
{
    QFile file(path);
    QString reason;
    QPixmap picture;
    if (OpenRegularFile(file, reason) && file.size() <= kMaxIconFileBytes)
        picture.loadFromData(file.readAll());
    return picture;
}

} // namespace

QIcon ExternalToolIcon(const ExternalTool& tool)
{
    if (!tool.icon.isEmpty()) {
        const QPixmap picture = PictureInFile(tool.icon);
        if (!picture.isNull())
            return QIcon(picture);
    }
    QString program = tool.cmdLine;
    if (!program.isEmpty() && !program.contains(u'/'))
        program = QStandardPaths::findExecutable(program);
    return GetSystemImageList().Icon(GetShellIconIndex(program, FileIconItem::File, false, true));
}
