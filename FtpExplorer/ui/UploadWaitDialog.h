// Shown while a save waits for the upload that commits it: whether the save still waits for a rename or
// delete of its file to end, or the upload for the transfer before it, or runs, its percent, and a Stop
// that gives the save up or aborts the upload. It appears only when the wait lasts, and never takes the
// focus from the text being edited.
#pragma once

#include <QDialog>
#include <QTimer>

#include <memory>

class CFtpTaskThread;
class QLabel;
class QProgressBar;
class QPushButton;

class CUploadWaitDialog : public QDialog {
    Q_OBJECT
public:
    // How long a save waits before the dialog shows.
    static constexpr int kShowAfterMs = 400;

    // Without an upload, the save waits for what WaitFor names before its upload starts.
    CUploadWaitDialog(const QString& what, std::shared_ptr<CFtpTaskThread> upload, QWidget* parent);

    // What the save waits for ("the rename of ...").
    void WaitFor(const QString& change);
    const QString& WaitedFor() const { return m_change; }

    // Stop was chosen: the upload is cancelled while it waits and aborted while it runs.
    bool Stopped() const { return m_stopped; }
    QPushButton* StopButton() const { return m_stop; }
    // The upload has its turn: it holds the transfer.
    bool Running() const;

signals:
    void StopChosen();

private:
    void Stop();
    void Update();

    std::shared_ptr<CFtpTaskThread> m_upload;
    QString m_what;
    QString m_change;
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_stop;
    QTimer m_poll;
    bool m_stopped = false;
};
