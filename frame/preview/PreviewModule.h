// Finds and loads the preview module, the shared library beside the executable that holds the web engine.
#pragma once

#include "frame/preview/PreviewBrowser.h"

#include <QString>

struct PreviewModule {
    // The module's factory; null when the module is missing or unusable.
    CreatePreviewBrowserFunction create = nullptr;
    // Why create is null, in words for the user.
    QString error;
};

// The module's file name.
QString PreviewModuleFileName();
// Loads the module from folder; a loaded module stays loaded for the rest of the process.
PreviewModule LoadPreviewModule(const QString& folder);
// The module beside the executable, loaded on the first call.
const PreviewModule& ProgramPreviewModule();
