// The loaded project's folder behind a lock, so a worker may read it while the UI thread changes it.
#include "core/services/LoadedProject.h"

#include <mutex>

namespace {

std::mutex folderMutex;
QString loadedFolder;

} // namespace

QString LoadedProject::Folder()
{
    const std::lock_guard lock(folderMutex);
    return loadedFolder;
}

void LoadedProject::SetFolder(const QString& folder)
{
    const std::lock_guard lock(folderMutex);
    loadedFolder = folder;
}
