// The Code Library panel's number, caption and side, and its docker.
#include "panels/CodeLibrary/CodeLibraryPanel.h"

#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "panels/CodeLibrary/CodeLibDocker.h"

const PanelInfo& CodeLibraryPanel::Info() const
{
    static const PanelInfo info{PanelCodeLibrary, "Code Library", CommandId::ShowCodeLibrary, Qt::BottomDockWidgetArea, {}};
    return info;
}

QDockWidget* CodeLibraryPanel::CreateDocker()
{
    return new CCodeLibDocker;
}
