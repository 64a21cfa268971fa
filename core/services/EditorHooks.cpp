// Storage of the process-wide editor hooks; only the address opener has a default.
#include "core/services/EditorHooks.h"

#include <QDesktopServices>

EditorHooks& Hooks()
{
    static EditorHooks hooks = [] {
        EditorHooks h;
        h.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
        return h;
    }();
    return hooks;
}
