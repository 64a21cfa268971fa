// Loading a module on first use.
#include "platform/ProgramModule.h"

#include <QFileInfo>
#include <QLibrary>

// Loads a module from a folder, finds its entry point and asks that for a table of functions.
// LoadModuleEntry tells a missing file from one that will not load; LoadModuleFunctions turns
// either, or a null table for the given version, into a text for the user. Its result thus holds a
// table or an error, not both.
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
    // The hints must be in place before resolve, which loads the library if it is not loaded yet.
    library.setLoadHints(bindNow ? QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint
                                 : QLibrary::PreventUnloadHint);
    entry.address = library.resolve(symbol);
    // A failed load and a symbol the module lacks both give null here, and both end as Unloadable;
    // the reason tells them apart.
    if (entry.address == nullptr) {
        entry.problem = ModuleEntry::Problem::Unloadable;
        entry.reason = library.errorString();
    }
    return entry;
}

ModuleFunctions LoadModuleFunctions(const QString& folder, const QString& fileName, const char* symbol, int version,
                                    const QString& what)
{
    using Entry = const void* (*)(int version);
    ModuleFunctions module;
    const QString path = folder + u'/' + fileName;
    const ModuleEntry entry = LoadModuleEntry(folder, fileName, symbol, true);
    switch (entry.problem) {
    case ModuleEntry::Problem::Missing:
        module.error = QStringLiteral("The %1 module is missing.\n%2").arg(what, path);
        break;
    case ModuleEntry::Problem::Unloadable:
        module.error = QStringLiteral("The %1 module cannot be loaded.\n%2").arg(what, entry.reason);
        break;
    case ModuleEntry::Problem::None:
        // The cast checks nothing: the symbol must name a function of exactly the Entry signature.
        module.table = reinterpret_cast<Entry>(entry.address)(version);
        if (module.table == nullptr)
            module.error = QStringLiteral("The %1 module belongs to another build of the program.\n%2").arg(what, path);
        break;
    }
    return module;
}
