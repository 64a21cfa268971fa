// The process's working folder by its own bytes: QDir::currentPath() decodes a name that is not UTF-8 with
// U+FFFD, and a relative name joined to it would name another file.
#pragma once

#include <QString>

// The working folder, its stray bytes escaped (see FileNameBytes); empty when the system cannot tell it.
QString CurrentFolderPath();
