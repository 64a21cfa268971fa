// The FTP Task List panel: every download and upload with its files, direction, status and progress.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class FtpState;
class FtpTaskListModel;
class QTableView;

class CFTPTaskListDocker : public CMyDocker {
    Q_OBJECT
public:
    static constexpr int kListId = 1391;

    explicit CFTPTaskListDocker(std::shared_ptr<FtpState> state);

    void OnPanelNotify(const PanelNotification& record) override;
    FtpTaskListModel& Model() { return *m_model; }
    QTableView* List() const { return m_list; }

private:
    // The progress is refreshed only while the list is shown and holds a transfer.
    void UpdateProgressTimer();
    bool eventFilter(QObject* watched, QEvent* event) override;

    CMyDockContainer m_container;
    QWidget m_page;
    FtpTaskListModel* m_model;
    QTableView* m_list;
    QTimer m_progressTimer;   // refreshes the running transfers' progress
};
