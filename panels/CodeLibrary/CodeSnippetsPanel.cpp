// The Code Snippets panel's number, caption and side, and its docker.
#include "panels/CodeLibrary/CodeSnippetsPanel.h"

#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "panels/CodeLibrary/QueryListDocker.h"

const PanelInfo& CodeSnippetsPanel::Info() const
{
    static const PanelInfo info{PanelCodeSnippets, "Code Snippets", CommandId::ShowCodeSnippets, Qt::BottomDockWidgetArea, {}};
    return info;
}

QDockWidget* CodeSnippetsPanel::CreateDocker()
{
    return new CQueryListDocker;
}
