// The Comments panel's docker.
#include "panels/Comments/CommentsDocker.h"

#include "panels/Comments/CommentsPanel.h"
#include "panels/shared/PanelPage.h"

// Creates the text pad before installing it as the content of the dock page.
CCommentsDocker::CCommentsDocker()
{
    m_view.Create();
    PanelPage::Install(*this, m_container, &m_view, QStringLiteral("Comments"), CommentsPanel::kTabIcon);
}
