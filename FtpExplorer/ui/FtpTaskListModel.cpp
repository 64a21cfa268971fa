// The FTP Task List's rows and cells.
#include "FtpExplorer/ui/FtpTaskListModel.h"

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/tasks/FtpTaskThread.h"
#include "platform/FileNameBytes.h"

#include <QFileIconProvider>
#include <QIcon>
#include <QMimeDatabase>

FtpTaskListModel::FtpTaskListModel(std::shared_ptr<FtpState> state, QObject* parent)
    : QAbstractTableModel(parent), m_state(std::move(state))
{
    Refresh();
}

void FtpTaskListModel::Refresh()
{
    std::vector<std::weak_ptr<CFtpTaskThread>> rows;
    for (const std::shared_ptr<CFtpTaskThread>& task : m_state->Tasks())
        if (task->IsTransfer())
            rows.push_back(task);
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void FtpTaskListModel::UpdateProgress()
{
    if (!m_rows.empty())
        emit dataChanged(index(0, ColumnStatus), index(static_cast<int>(m_rows.size()) - 1, ColumnProgress));
}

std::shared_ptr<CFtpTaskThread> FtpTaskListModel::TaskAt(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return nullptr;
    return m_rows[static_cast<size_t>(row)].lock();
}

namespace {

// A transfer that ended without its result: its bar would stand at whatever part went through.
bool EndedUnfinished(const CFtpTaskThread& task)
{
    return task.Progress().ended.load() && task.Result() == -1;
}

} // namespace

int FtpTaskListModel::Percent(int row) const
{
    const std::shared_ptr<CFtpTaskThread> task = TaskAt(row);
    return task && !EndedUnfinished(*task) ? task->Progress().percent.load() : 0;
}

int FtpTaskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FtpTaskListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString FtpTaskListModel::CellText(const CFtpTaskThread& task, int column) const
{
    switch (column) {
    // Names that are not UTF-8 show their stray bytes as "\xHH", as every list of names does.
    case ColumnLocal:
        return ShownFileName(task.LocalPath());
    case ColumnDirection:
        return task.GetKind() == CFtpTaskThread::Kind::Download ? QStringLiteral("<<=====") : QStringLiteral("=====>>");
    case ColumnRemote:
        return ShownFileName(task.RemotePath());
    case ColumnStatus:
        // An ended transfer says how while its result is shown, until its row goes.
        if (task.Progress().ended.load()) {
            if (task.Result() != -1)
                return QStringLiteral("Completed");
            const bool stopped = task.IsCancelled() || (task.Client() != nullptr && task.Client()->IsAborted());
            return stopped ? QStringLiteral("Stopped") : QStringLiteral("Failed");
        }
        // The task that holds the transfer slot runs, whatever its row.
        return &task.Progress() == m_pActiveTransTask.load() || task.Progress().started.load()
                   ? QStringLiteral("In Progress")
                   : QStringLiteral("Waiting");
    case ColumnProgress:
        // A failed or stopped row reads so in its bar too, empty.
        if (EndedUnfinished(task))
            return CellText(task, ColumnStatus);
        return QString::number(task.Progress().percent.load()) + QStringLiteral(" %");
    default:
        return QString();
    }
}

QVariant FtpTaskListModel::data(const QModelIndex& index, int role) const
{
    const std::shared_ptr<CFtpTaskThread> task = TaskAt(index.row());
    if (!task)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return CellText(*task, index.column());
    if (role == Qt::DecorationRole && index.column() == ColumnLocal) {
        // By name only: the local copy may not exist yet.
        static const QFileIconProvider provider;
        const QString iconName = QMimeDatabase().mimeTypeForFile(task->LocalPath(), QMimeDatabase::MatchExtension).iconName();
        return QIcon::fromTheme(iconName, provider.icon(QAbstractFileIconProvider::File));
    }
    return QVariant();
}

QVariant FtpTaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const headers[ColumnCount] = {"Local File", "Direction", "Remote File", "Status", "Progress"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QVariant();
    return QString::fromLatin1(headers[section]);
}
