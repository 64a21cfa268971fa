// The Bookmark List panel's number, caption, side and codes, and its docker.
#include "editing/bookmarks/BookmarkListPanel.h"

#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "editing/bookmarks/BookmarkListDocker.h"

// Describes the Bookmark List panel in one record and makes its docker on request. The record is a
// function static, built on the first call, so the returned reference stays valid afterwards.
const PanelInfo& BookmarkListPanel::Info() const
{
    static const PanelInfo info{PanelBookmarkList, "Bookmark List", CommandId::ShowBookmarkList,
                                Qt::BottomDockWidgetArea,
                                {NotifyBookmarksChanged, NotifyForgetBookmarks, NotifyBookmarkAdded}};
    return info;
}

QDockWidget* BookmarkListPanel::CreateDocker()
{
    return new CBookmarkListDocker;
}
