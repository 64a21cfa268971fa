// The typing aids' view of the settings.
#include "editing/typing/TypingSettings.h"

#include "core/settings/AppSettings.h"

const AppSettings& TypingSettings()
{
    static const AppSettings defaults;
    return Settings != nullptr ? *Settings : defaults;
}
