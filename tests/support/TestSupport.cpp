// Shared test helpers.
#include "tests/support/TestSupport.h"

#include "core/util/AppGlobals.h"
#include "platform/FileSizeSignal.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <csignal>
#include <sys/resource.h>

namespace TestSupport {

namespace {
int FirstButton(Platform::MessageButtons buttons)
{
    switch (buttons) {
    case Platform::MessageButtons::Ok:
    case Platform::MessageButtons::OkCancel: return Platform::IdOk;
    case Platform::MessageButtons::YesNo:
    case Platform::MessageButtons::YesNoCancel: return Platform::IdYes;
    case Platform::MessageButtons::AbortRetryIgnore: return Platform::IdAbort;
    }
    return Platform::IdOk;
}
QMutex captureMutex;
} // namespace

MessageCapture::MessageCapture(int answer) : m_answer(answer)
{
    m_previous = Platform::SetMessageBoxAnswerer([this](const Platform::MessageBoxRequest& request) {
        QMutexLocker lock(&captureMutex);
        m_messages.push_back(request);
        if (m_answer == kDefaultButton && request.defaultButton != 0)
            return request.defaultButton;
        return m_answer > 0 ? m_answer : FirstButton(request.buttons);
    });
}

MessageCapture::~MessageCapture()
{
    Platform::SetMessageBoxAnswerer(std::move(m_previous));
}

QStringList MessageCapture::Texts() const
{
    QMutexLocker lock(&captureMutex);
    QStringList texts;
    for (const auto& m : m_messages)
        texts << m.text;
    return texts;
}

TempAppFolder::TempAppFolder() : m_previous(AppFolder)
{
    AppFolder = m_dir.path();
}

TempAppFolder::~TempAppFolder()
{
    AppFolder = m_previous;
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_previous = limit.rlim_cur;
    // The program's own answer to the limit: the write then fails with EFBIG.
    m_previousHandler = std::signal(SIGXFSZ, SIG_DFL);
    Platform::IgnoreFileSizeSignal();
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_previous;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_previousHandler);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString FixturePath(const QString& name)
{
    return QStringLiteral(QUILLDEX_FIXTURES_DIR "/") + name;
}

} // namespace TestSupport
