// The debug replay of "debug.txt".
#include "scripting/macros/DebugReplay.h"

#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "scripting/macros/MacroPlayer.h"
#include "scripting/macros/MacroSteps.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>

namespace Macros {

namespace {

constexpr qsizetype kMaxLineLength = 255;

} // namespace

MacroInfo ParseDebugScript(const QByteArray& bytes)
{
    MacroInfo macro;
    macro.name = QStringLiteral("debug.txt");
    QList<QByteArray> lines = bytes.split('\n');
    // A final line break ends the last line rather than starting an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > kMaxLineLength)
            break;
        std::vector<std::string> fields;
        for (const QByteArray& field : line.split(',')) {
            if (!field.isEmpty())
                fields.push_back(field.toStdString());
        }
        macro.AddStep(FromScriptLine(fields));
    }
    return macro;
}

} // namespace Macros

void RunDebugScript()
{
    const QString path = QDir(AppFolder).filePath(QStringLiteral("debug.txt"));
    QFile file(path);
    // Only a regular file of a sensible size: a pipe or a device would block the window.
    if (QString reason; !OpenDataFile(file, reason)) {
        LogW(QFile::exists(path) ? 1 : 0, "Failed to open debug.txt! %ls", qUtf16Printable(reason));
        return;
    }
    const MacroInfo macro = Macros::ParseDebugScript(file.readAll());
    file.close();
    Macros::Run(macro, Macros::StepOrigin::DebugReplay);
}
