// The rows of the FTP Task List: one per download or upload of the FTP state, in the state's order.
#pragma once

#include <QAbstractTableModel>

#include <memory>
#include <vector>

class CFtpTaskThread;
class FtpState;

class FtpTaskListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnLocal, ColumnDirection, ColumnRemote, ColumnStatus, ColumnProgress, ColumnCount };
    static constexpr int kColumnWidth = 120;

    explicit FtpTaskListModel(std::shared_ptr<FtpState> state, QObject* parent = nullptr);

    // Takes the transfer tasks of the state again.
    void Refresh();
    // Shows every row's status and percent again.
    void UpdateProgress();
    // 0 for a row whose task is gone.
    int Percent(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<CFtpTaskThread> TaskAt(int row) const;
    QString CellText(const CFtpTaskThread& task, int column) const;

    std::shared_ptr<FtpState> m_state;
    // Weak: the list never keeps a finished task alive.
    std::vector<std::weak_ptr<CFtpTaskThread>> m_rows;
};
