// The FTP Task List's page and its refreshes.
#include "FtpExplorer/ui/FtpTaskListDocker.h"

#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/ui/FtpTaskListModel.h"
#include "FtpExplorer/ui/FtpTaskListPanel.h"
#include "FtpExplorer/ui/FtpTaskProgressDelegate.h"
#include "controls/ReportTable.h"
#include "panels/shared/PanelPage.h"
#include "core/ids/NotificationCodes.h"
#include "platform/Win32xx/WndBase.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

CFTPTaskListDocker::CFTPTaskListDocker(std::shared_ptr<FtpState> state)
    : m_model(new FtpTaskListModel(state, this)), m_list(new QTableView(&m_page))
{
    Win32xx::SetDlgCtrlID(m_list, kListId);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new FtpTaskProgressDelegate(m_list));
    SetUpReportTable(*m_list, ReportRows::OneLine);
    for (int column = 0; column < FtpTaskListModel::ColumnCount; ++column)
        m_list->setColumnWidth(column, FtpTaskListModel::kColumnWidth);
    auto* layout = new QVBoxLayout(&m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // The tasks announce themselves to the shared state as well as through the panel code.
    connect(state.get(), &FtpState::TaskListChanged, m_model, &FtpTaskListModel::Refresh);
    m_progressTimer.setObjectName(QStringLiteral("progressTimer"));
    m_progressTimer.setInterval(1000);
    connect(&m_progressTimer, &QTimer::timeout, m_model, &FtpTaskListModel::UpdateProgress);
    // A reset can take the row count to or from zero, so the timer's need is judged again after
    // each one.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CFTPTaskListDocker::UpdateProgressTimer);
    // The page's own show and hide events reach eventFilter, the other trigger for
    // UpdateProgressTimer.
    m_page.installEventFilter(this);
    PanelPage::Install(*this, m_container, &m_page, QStringLiteral("FTP Task List"), FtpTaskListPanel::kTabIcon);
}

// The timer runs only while the page is visible and there are rows to update. Calls that change
// neither leave it alone, so repeated resets do not restart its one-second interval.
void CFTPTaskListDocker::UpdateProgressTimer()
{
    const bool needed = m_page.isVisible() && m_model->rowCount() > 0;
    if (needed == m_progressTimer.isActive())
        return;
    if (needed) {
        // Brings the figures up to date at once; the first tick comes only a second later.
        m_model->UpdateProgress();
        m_progressTimer.start();
    } else {
        m_progressTimer.stop();
    }
}

bool CFTPTaskListDocker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_page && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        UpdateProgressTimer();
    // The event is only observed: it goes on to the base class, whose answer decides whether the
    // page receives it.
    return CMyDocker::eventFilter(watched, event);
}

void CFTPTaskListDocker::OnPanelNotify(const PanelNotification& record)
{
    // Other notification codes are ignored here.
    if (record.code == NotifyRefreshTaskList)
        m_model->Refresh();
}
