// Loading a module on first use.
#include "platform/ProgramModule.h"

#include <QFileInfo>
#include <QLibrary>

ModuleEntry LoadModuleEntry(const QString& folder, const QString& fileName, const char* symbol, bool bindNow)
{
    ModuleEntry entry;
    const QString path = folder + u'/' + fileName;
    if (!QFileInfo(path).isFile()) {
        entry.problem = ModuleEntry::Problem::Missing;
        return entry;
    }
    // The library object going out of scope leaves the module loaded: what it made lives on.
    QLibrary library(path);
    library.setLoadHints(bindNow ? QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint
                                 : QLibrary::PreventUnloadHint);
    entry.address = library.resolve(symbol);
    if (entry.address == nullptr) {
        entry.problem = ModuleEntry::Problem::Unloadable;
        entry.reason = library.errorString();
    }
    return entry;
}
