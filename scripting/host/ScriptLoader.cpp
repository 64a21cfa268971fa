// Loading the start-up scripts.
#include "scripting/host/ScriptLoader.h"

#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"
#include "scripting/host/ScriptHost.h"

#include <QFile>

namespace ScriptLoader {

// Reads each script file, decodes it as UTF-8 and hands the text to the host, in the order of the
// list. A file that cannot be opened or a script that fails does not stop the later ones; it is
// only left out of the count returned.
int RunScripts(ScriptHost& host, const QStringList& paths)
{
    int succeeded = 0;
    for (const QString& path : paths) {
        QFile file(path);
        QString reason;
        if (!OpenDataFile(file, reason)) {
            LogW(1, "Failed to load script file %ls: %ls", qUtf16Printable(ShownFileName(path)), qUtf16Printable(reason));
            ShowMessageText(MessageError, QStringLiteral("Failed to load script file:\n%1!").arg(ShownFileName(path)));
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        file.close();
        // The path goes along as the script's name, which error reports show.
        if (host.ParseScriptText(text, path))
            ++succeeded;
    }
    return succeeded;
}

int LoadScripts(ScriptHost& host, const QString& folder)
{
    return RunScripts(host, TrustedScripts(folder));
}

} // namespace ScriptLoader
