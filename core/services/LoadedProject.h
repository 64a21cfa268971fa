// The loaded project's folder, set by the project code and read by parts that cannot reach the projects.
#pragma once

#include <QString>

namespace LoadedProject {

// The folder of the loaded project; empty while none is loaded. Safe from any thread.
QString Folder();
// Set when a project is loaded (its folder) or closed (empty).
void SetFolder(const QString& folder);

} // namespace LoadedProject
