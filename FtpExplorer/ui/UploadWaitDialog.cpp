// The progress of the upload that a save waits for, with its Stop.
#include "FtpExplorer/ui/UploadWaitDialog.h"

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "FtpExplorer/tasks/FtpTaskThread.h"
#include "platform/BreakPoints.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CUploadWaitDialog::CUploadWaitDialog(const QString& what, std::shared_ptr<CFtpTaskThread> upload, QWidget* parent)
    : QDialog(parent), m_upload(std::move(upload)), m_what(what), m_text(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_stop(new QPushButton(QStringLiteral("Stop"), this))
{
    setWindowTitle(QStringLiteral("Saving"));
    // The keys typed meanwhile belong to the text: the dialog never takes them.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_stop->setFocusPolicy(Qt::NoFocus);
    m_stop->setAutoDefault(false);
    m_bar->setRange(0, 100);
    m_text->setTextFormat(Qt::PlainText);
    // A long name wraps: the dialog stays within the screen, its Stop at hand.
    m_text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(m_stop, 0, Qt::AlignRight);
    connect(m_stop, &QPushButton::clicked, this, &CUploadWaitDialog::Stop);
    connect(&m_poll, &QTimer::timeout, this, &CUploadWaitDialog::Update);
    m_poll.start(100);
    QTimer::singleShot(kShowAfterMs, this, [this] {
        Update();
        show();
    });
    Update();
}

void CUploadWaitDialog::WaitFor(const QString& change)
{
    m_change = change;
    Update();
}

bool CUploadWaitDialog::Running() const
{
    return m_upload && m_pActiveTransTask.load() == &m_upload->Progress();
}

void CUploadWaitDialog::Update()
{
    const bool running = Running();
    // A stop chosen just before the upload began reaches it once it runs.
    if (m_stopped && running && m_upload->Client())
        m_upload->Client()->Abort();
    m_text->setText(WithBreakPoints(m_stopped ? QStringLiteral("Stopping the upload of %1...").arg(m_what)
                                    : running ? QStringLiteral("Uploading %1...").arg(m_what)
                                    : m_upload ? QStringLiteral("%1 waits for the transfer before it...").arg(m_what)
                                               : QStringLiteral("The upload of %1 waits for %2 to end...").arg(m_what, m_change)));
    m_bar->setValue(running ? m_upload->Progress().percent.load() : 0);
}

void CUploadWaitDialog::Stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_stop->setEnabled(false);
    if (m_upload)
        m_upload->StopByUser();
    emit StopChosen();
    Update();
}
