// Modules beside the executable that the program loads on first use and never unloads.
#pragma once

#include <QString>

struct ModuleEntry {
    enum class Problem { None, Missing, Unloadable };
    // The resolved entry point; null when there is a problem.
    QFunctionPointer address = nullptr;
    Problem problem = Problem::None;
    // The loader's words for an unloadable module.
    QString reason;
};

// Loads folder/fileName and resolves the symbol. With bindNow every symbol the module needs is bound at
// load, so that one the program lacks fails here and not at its first call.
ModuleEntry LoadModuleEntry(const QString& folder, const QString& fileName, const char* symbol, bool bindNow);

// A module whose entry point, `const Table* entry(int version)`, hands out its table of functions, or
// null for a version not its own.
struct ModuleFunctions {
    // The table; null when the module is missing, unusable or of another build.
    const void* table = nullptr;
    // Why table is null, in words for the user ("The <what> module is missing." and the like).
    QString error;
};

// Loads the module with every symbol bound at load (see LoadModuleEntry).
ModuleFunctions LoadModuleFunctions(const QString& folder, const QString& fileName, const char* symbol, int version,
                                    const QString& what);
