// The Output panel's docker and its notifications.
#include "panels/Output/OutputDocker.h"

#include "core/ids/NotificationCodes.h"
#include "panels/ExternalTools/ToolRuns.h"
#include "panels/Output/OutputPanel.h"
#include "panels/Output/OutputSink.h"
#include "panels/shared/PanelPage.h"
#include "platform/Win32xx/WndBase.h"

// Joins one output view to its panel page and to OutputSink. The view is created and installed
// before it is attached, so queued text meets a finished view, and the destructor detaches it
// while the view member still exists.
COutputDocker::COutputDocker()
{
    Win32xx::SetDlgCtrlID(&m_view, kViewId);
    m_view.Create();
    m_view.SetExtraAction({QStringLiteral("Stop Running Tools"), [] { return ToolRuns::Instance().RunningCount() > 0; },
                           [] { ToolRuns::Instance().StopAll(); }});
    PanelPage::Install(*this, m_container, &m_view, QStringLiteral("Output"), OutputPanel::kTabIcon);
    OutputSink::Instance().Attach(&m_view);
}

COutputDocker::~COutputDocker()
{
    OutputSink::Instance().Detach(&m_view);
}

void COutputDocker::OnPanelNotify(const PanelNotification& record)
{
    // The second word is a pointer to the text; fromUtf16 copies up to the terminating zero, so
    // the buffer need only last for this call.
    if (record.code == NotifyAppendLog && record.second != 0)
        AppendText(static_cast<int>(record.first), QString::fromUtf16(reinterpret_cast<const char16_t*>(record.second)));
    else if (record.code == NotifyApplyViewSettings)
        m_view.Restyle();
}

void COutputDocker::AppendText(int level, const QString& text)
{
    m_view.AppendStyled(text, COutputView::kLevelStyleBase + level);
}
