// Storage of the process-wide start-up values.
#include "core/util/AppGlobals.h"

QString AppFolder;
bool DebugMode = false;
QString ProductVersion;
QWidget* MainWindowHandle = nullptr;
