// An external tool's icon file, or its program's file-type icon.
#include "panels/ExternalTools/ExternalToolIcon.h"

#include "core/shell/ShellIconCache.h"

#include <QStandardPaths>

QIcon ExternalToolIcon(const ExternalTool& tool)
{
    if (!tool.icon.isEmpty()) {
        QIcon icon(tool.icon);
        if (!icon.pixmap(16, 16).isNull())
            return icon;
    }
    QString program = tool.cmdLine;
    if (!program.isEmpty() && !program.contains(u'/'))
        program = QStandardPaths::findExecutable(program);
    return GetSystemImageList().Icon(GetShellIconIndex(program, FileIconItem::File, false, true));
}
