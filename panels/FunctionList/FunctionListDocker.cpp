// The Function List panel's toolbar commands and the notifications it follows.
#include "panels/FunctionList/FunctionListDocker.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "panels/Tags/TagsManager.h"

#include <QAction>
#include <QTimer>

namespace {

// Turns toolbar commands and frame notifications into calls on the function list view. Open, close
// and activation codes all lead to OnFileActivated, which lists again only when the active path
// differs from m_listedPath or is empty; a save lists the same path again, and a paint only moves
// the selection. While the frame is in a batch, both refresh routes stop at SkipWhileBatch, which
// arms one timer that calls OnFileActivated later.
constexpr int kBatchPollMs = 50;

struct ToolbarButtonTip {
    int id;
    const char* tip;
};

const ToolbarButtonTip kButtons[] = {
    {CommandId::FunctionOutlineMode, "Switch to document outline mode"},
    {CommandId::FunctionFoldUnfold, "Fold/Unfold"},
    {0, ""},
    {CommandId::FunctionParse, "Parse"},
    {CommandId::FunctionSettings, "Settings"},
};

} // namespace

CFunctionListDockContainer::CFunctionListDockContainer()
{
    const QString caption = QStringLiteral("Function List");
    SetTabText(caption);
    SetDockCaption(caption);
    SetTabIcon(kTabIcon);
    SetView(&m_view);
    m_view.checkButton = [this](int id, bool check) { GetToolBar().CheckButton(id, check); };
}

void CFunctionListDockContainer::SetupToolBar()
{
    GetToolBar().SetBitmap(1034);
    for (const ToolbarButtonTip& button : kButtons) {
        QAction* action = GetToolBar().AddButton(button.id);
        // The table's row with id 0 carries no text, so the action returned for it is left
        // untouched.
        if (button.id != 0) {
            action->setText(QString::fromUtf8(button.tip));
            action->setToolTip(QString::fromUtf8(button.tip));
        }
    }
}

bool CFunctionListDockContainer::OnCommand(int id, int code)
{
    switch (id) {
    case CommandId::FunctionOutlineMode:
        m_view.ToggleOutlineMode();
        return true;
    case CommandId::FunctionFoldUnfold:
        m_view.ToggleExpanded();
        return true;
    case CommandId::FunctionParse:
        m_view.Refresh();
        return true;
    case CommandId::FunctionSettings:
        Services::Frame().OpenFile(CTagsManager::EditableOptionsFile(), CmdLinePos());
        return true;
    default:
        return CMyDockContainer::OnCommand(id, code);
    }
}

CFunctionListDocker::CFunctionListDocker()
{
    SetView(m_container);
    Create();
    // A document may already be active when the panel is made, so it is listed here without
    // waiting for a notification.
    OnFileActivated();
}

QString CFunctionListDocker::ActivePath() const
{
    CDocument* doc = Services::Frame().GetActiveDocument();
    return doc != nullptr ? doc->GetPathName() : QString();
}

void CFunctionListDocker::OnPanelNotify(const PanelNotification& record)
{
    switch (record.code) {
    case NotifyFileOpened:
    case NotifyDocumentClosed:
    case NotifyActiveDocumentChanged:
        OnFileActivated();
        break;
    case NotifyDocumentSaved:
        OnDocumentSaved();
        break;
    case NotifyViewPainted:
        // The tree can still show another document, for example during a batch; following the
        // caret then would match its line against the wrong entries.
        if (Services::Frame().GetActiveDocument() != nullptr && ActivePath() == m_listedPath)
            View().FollowCaret();
        break;
    default:
        break;
    }
}

bool CFunctionListDocker::SkipWhileBatch()
{
    if (!Services::Frame().IsBatch())
        return false;
    // One refresh after the batch, also when its last step sends nothing.
    if (!m_refreshPending) {
        m_refreshPending = true;
        QTimer::singleShot(kBatchPollMs, this, [this] {
            // Cleared before the call, so if the batch is still running SkipWhileBatch can arm
            // another timer; otherwise the polling would end here.
            m_refreshPending = false;
            OnFileActivated();
        });
    }
    return true;
}

void CFunctionListDocker::OnFileActivated()
{
    if (SkipWhileBatch())
        return;
    const QString path = ActivePath();
    // An empty path never counts as already listed, so having no active document still reaches
    // Refresh.
    if (path == m_listedPath && !path.isEmpty())
        return;
    // Recorded before Refresh, so a notification for the same path arriving while it runs returns
    // above.
    m_listedPath = path;
    View().Refresh();
}

void CFunctionListDocker::OnDocumentSaved()
{
    // SkipWhileBatch comes first because it also arms the timer, whichever path is active.
    if (!SkipWhileBatch() && ActivePath() == m_listedPath)
        View().Refresh();
}

const PanelInfo& FunctionListPanel::Info() const
{
    static const PanelInfo info{PanelFunctionList, "Function List", CommandId::ShowFunctionList, Qt::LeftDockWidgetArea,
                                {NotifyFileOpened, NotifyDocumentSaved, NotifyDocumentClosed,
                                 NotifyActiveDocumentChanged, NotifyViewPainted}};
    return info;
}

QDockWidget* FunctionListPanel::CreateDocker()
{
    return new CFunctionListDocker;
}
