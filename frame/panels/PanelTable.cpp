// Panel captions, sides and the notification routing table.
#include "frame/panels/PanelTable.h"

#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

constexpr PanelInfo kPanels[] = {
    {PanelFileList, "File List", CommandId::ShowFileList},
    {PanelFileExplorer, "File Explorer", CommandId::ShowFileExplorer},
    {PanelFunctionList, "Function List", CommandId::ShowFunctionList},
    {PanelFtpExplorer, "FTP Explorer", CommandId::ShowFtpExplorer},
    {PanelFtpTaskList, "FTP Task List", CommandId::ShowFtpTaskList},
    {PanelProject, "Project", CommandId::ShowProject},
    {PanelCodeLibrary, "Code Library", 0},
    {PanelCodeSnippets, "Code Snippets", 0},
    {PanelComments, "Comments", 0},
    {PanelOutput, "Output", CommandId::ShowOutput},
    {PanelFindResult, "Find Result", CommandId::ShowFindResult},
    {PanelBookmarkList, "Bookmark List", CommandId::ShowBookmarkList},
    {PanelTextClip, "Text Clip", CommandId::ShowTextClip},
    {PanelFindReplace, "Find/Replace", 0},
};

struct ReceiverRow {
    int code;
    std::vector<int> panels;
};

const std::vector<ReceiverRow>& ReceiverRows()
{
    static const std::vector<ReceiverRow> rows = [] {
        const std::vector<int> fileWatchers = {PanelFileList, PanelFunctionList, PanelTextClip};
        std::vector<ReceiverRow> table = {
            {NotifyFileOpened, fileWatchers},
            {NotifyDocumentSaved, {PanelFtpExplorer, PanelFunctionList}},
            {NotifyDocumentClosed, fileWatchers},
            {NotifyRefresh, {PanelFileList}},
            {NotifyActiveDocumentChanged, fileWatchers},
            {NotifyBookmarksChanged, {PanelBookmarkList}},
            {NotifyForgetBookmarks, {PanelBookmarkList}},
            {NotifyBookmarkAdded, {PanelBookmarkList}},
            {NotifyRefreshTaskList, {PanelFtpTaskList}},
            {NotifyLoadProject, {PanelProject}},
            {NotifyEnableToolbarButton, {PanelFtpExplorer, PanelProject}},
            {NotifyViewPainted, {PanelFunctionList}},
            {NotifyApplyViewSettings, {PanelOutput}},
            {NotifyAppendLog, {PanelOutput}},
        };
        for (int code = NotifyFtpTaskFinished; code <= NotifyFtpContextMenu; ++code)
            table.push_back({code, {PanelFtpExplorer}});
        for (int code = NotifyClearResults; code <= NotifyAddMatch; ++code)
            table.push_back({code, {PanelFindResult}});
        return table;
    }();
    return rows;
}

} // namespace

const PanelInfo* FindPanelInfo(int id)
{
    const auto it = std::find_if(std::begin(kPanels), std::end(kPanels), [id](const PanelInfo& p) { return p.id == id; });
    return it == std::end(kPanels) ? nullptr : &*it;
}

Qt::DockWidgetArea PanelSide(int id)
{
    for (int left : {PanelFileList, PanelFileExplorer, PanelFunctionList, PanelFtpExplorer, PanelProject, PanelTextClip}) {
        if (id == left)
            return Qt::LeftDockWidgetArea;
    }
    return Qt::BottomDockWidgetArea;
}

std::span<const int> NotificationReceivers(int code)
{
    for (const ReceiverRow& row : ReceiverRows()) {
        if (row.code == code)
            return row.panels;
    }
    return {};
}
