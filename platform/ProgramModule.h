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
