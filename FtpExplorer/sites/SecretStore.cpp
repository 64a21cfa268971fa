// The desktop's secret store for site passwords.
#include "FtpExplorer/sites/SecretStore.h"

#include "platform/UiThread.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <functional>

namespace {

const QString ServiceName = QStringLiteral("Quilldex FTP");
constexpr int StoreTimeoutMs = 30000;

// Makes the job and runs it to its end on the UI thread: a job lives on the thread that makes it and
// hears from the store only through that thread's event loop, which task threads do not run. A job
// that has not finished when the time runs out is a failure.
template <class Job>
SecretStore::Result RunJob(const QString& key, const std::function<void(Job&)>& prepare,
                           const std::function<void(Job&)>& done, QString& error)
{
    return Platform::CallOnUi([&]() -> SecretStore::Result {
        Job job(ServiceName);
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(key);
        if (prepare)
            prepare(job);
        bool finished = false;
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&finished, &loop] {
            finished = true;
            loop.quit();
        });
        // A timer of this wait only: one left pending would fire long after the answer, at rest.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(StoreTimeoutMs);
        job.start();
        if (!finished)
            loop.exec();
        if (!finished) {
            error = QStringLiteral("the secret store did not answer within %1 seconds").arg(StoreTimeoutMs / 1000);
            return SecretStore::Result::Failed;
        }
        error = job.errorString();
        switch (job.error()) {
        case QKeychain::NoError:
            if (done)
                done(job);
            return SecretStore::Result::Ok;
        case QKeychain::EntryNotFound: return SecretStore::Result::NotFound;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented: return SecretStore::Result::NoStore;
        default: return SecretStore::Result::Failed;
        }
    });
}

} // namespace

namespace SecretStore {

Result Read(const QString& key, QString& password, QString& error)
{
    return RunJob<QKeychain::ReadPasswordJob>(key, nullptr, [&password](QKeychain::ReadPasswordJob& job) {
        password = job.textData();
    }, error);
}

Result Write(const QString& key, const QString& password, QString& error)
{
    return RunJob<QKeychain::WritePasswordJob>(key, [&password](QKeychain::WritePasswordJob& job) {
        job.setTextData(password);
    }, nullptr, error);
}

Result Remove(const QString& key, QString& error)
{
    return RunJob<QKeychain::DeletePasswordJob>(key, nullptr, nullptr, error);
}

} // namespace SecretStore
