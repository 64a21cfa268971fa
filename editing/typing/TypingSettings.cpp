// The typing aids' view of the settings.
#include "editing/typing/TypingSettings.h"

#include "core/settings/AppSettings.h"

const AppSettings& TypingSettings()
{
    return *Settings;
}
