// Process-wide values set at start-up: the program folder, the debug switch, the version, the main window.
#pragma once

#include <QString>

class QWidget;

// The program folder, without a trailing separator; every data file and folder lies under it.
extern QString AppFolder;
// On when "debug.txt" exists in the program folder at start.
extern bool DebugMode;
// The product version shown by the About box.
extern QString ProductVersion;
// The main window once it exists; message boxes are owned by it.
extern QWidget* MainWindowHandle;
