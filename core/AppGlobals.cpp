// Storage of the process-wide start-up values.
#include "core/AppGlobals.h"

QString AppFolder;
bool DebugMode = false;
QString ProductVersion;
QWidget* MainWindowHandle = nullptr;
