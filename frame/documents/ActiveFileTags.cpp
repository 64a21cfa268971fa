// Running ctags-universal for the active file without blocking the window.
#include "frame/documents/ActiveFileTags.h"

#include "core/util/AppGlobals.h"
#include "core/util/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

// Runs one ctags process at a time for a source file and reports its end through Finished. Run
// first stops an earlier process, then lets the new one write to a partial file; the handlers
// connected there replace or remove files, clear m_process and emit. A non-null m_process is what
// marks a run as going, so each way a run ends must reset it.
ActiveFileTags::ActiveFileTags(QObject* parent) : QObject(parent) {}

ActiveFileTags::~ActiveFileTags()
{
    Stop();
}

QStringList ActiveFileTags::Arguments(const QString& tagsFile, const QString& sourcePath)
{
    // The absolute path starts with a slash, so a file named "-x.c" is passed as "/folder/-x.c"
    // and not as a switch.
    return {QStringLiteral("--options=NONE"), QStringLiteral("--fields=+nK"), QStringLiteral("--pattern-length-limit=0"),
            QStringLiteral("-f"), tagsFile, QFileInfo(sourcePath).absoluteFilePath()};
}

QString ActiveFileTags::TagsPath() const
{
    return QDir(AppFolder).filePath(QStringLiteral("tags"));
}

bool ActiveFileTags::IsRunning() const
{
    return m_process != nullptr;
}

void ActiveFileTags::Stop()
{
    if (m_process == nullptr)
        return;
    QProcess* process = m_process;
    m_process = nullptr;
    // Must come before the kill: otherwise waitForFinished would let the finished handler run,
    // which reports the abandoned run and schedules a second delete of the process.
    process->disconnect(this);
    process->kill();
    process->waitForFinished(1000);
    delete process;
}

void ActiveFileTags::Run(const QString& sourcePath)
{
    Stop();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ctags-universal"));
    if (program.isEmpty() || AppFolder.isEmpty()) {
        LogA(1, "ctags-universal was not found; no tags for the active file");
        return;
    }
    m_source = sourcePath;
    // Written beside the tags file under a name of this process, then renamed into place whole.
    const QString partial = TagsPath() + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    m_process = new QProcess(this);
    // A folder the program controls: no ".ctags.d" of a source tree is read.
    m_process->setWorkingDirectory(AppFolder);
    m_process->setProgram(program);
    m_process->setArguments(Arguments(partial, sourcePath));
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    QProcess* process = m_process;
    // As a child of the process the timer dies with it, so an old timeout cannot kill a later run.
    auto* timeout = new QTimer(process);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, process, [process] { process->kill(); });
    connect(process, &QProcess::finished, this, [this, process, partial](int code, QProcess::ExitStatus status) {
        const bool ok = status == QProcess::NormalExit && code == 0 && QFile::exists(partial);
        if (ok) {
            // QFile::rename does not overwrite an existing file, so the old tags go first.
            QFile::remove(TagsPath());
            QFile::rename(partial, TagsPath());
        } else {
            QFile::remove(partial);
        }
        // Cleared before the signal, so a slot that calls Run again does not stop and delete the
        // process whose handler is still running.
        m_process = nullptr;
        process->deleteLater();
        emit Finished(m_source, ok);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // A crash or kill is also followed by finished, which cleans up; a failed start is not, so
        // it is ended here.
        if (error != QProcess::FailedToStart)
            return;
        LogA(1, "ctags-universal could not be started");
        m_process = nullptr;
        process->deleteLater();
        emit Finished(m_source, false);
    });
    m_process->start();
    timeout->start(kTimeoutMs);
}
