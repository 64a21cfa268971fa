// Storage of the main window's hooks and their safe callers.
#include "controls/FrameHooks.h"

// Keeps one shared set of callbacks and lets controls query it without checking for empty hooks:
// an empty one gives false, a default RebarTheme or no action.
FrameHooks& GetFrameHooks()
{
    // Built on the first call, so it exists whenever a caller needs it.
    static FrameHooks hooks;
    return hooks;
}

bool FrameIsThemed()
{
    const auto& hooks = GetFrameHooks();
    return hooks.isThemed ? hooks.isThemed() : false;
}

RebarTheme FrameRebarTheme()
{
    const auto& hooks = GetFrameHooks();
    return hooks.rebarTheme ? hooks.rebarTheme() : RebarTheme();
}

bool FrameIsClosing()
{
    const auto& hooks = GetFrameHooks();
    return hooks.isClosing ? hooks.isClosing() : false;
}

void FrameSetStatusText(int part, const QString& text)
{
    const auto& hooks = GetFrameHooks();
    if (hooks.setStatusText)
        hooks.setStatusText(part, text);
}
