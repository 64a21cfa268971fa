// The desktop's secret store for site passwords.
#include "FtpExplorer/sites/SecretStore.h"

#include "platform/UiThread.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

const QString ServiceName = QStringLiteral("Quilldex FTP");
constexpr int StoreTimeoutMs = 30000;

SecretStore::Result RunJob(QKeychain::Job& job, QString& error)
{
    return Platform::CallOnUi([&job, &error] {
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(StoreTimeoutMs, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
        error = job.errorString();
        switch (job.error()) {
        case QKeychain::NoError: return SecretStore::Result::Ok;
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
    QKeychain::ReadPasswordJob job(ServiceName);
    job.setKey(key);
    const Result result = RunJob(job, error);
    if (result == Result::Ok)
        password = job.textData();
    return result;
}

Result Write(const QString& key, const QString& password, QString& error)
{
    QKeychain::WritePasswordJob job(ServiceName);
    job.setKey(key);
    job.setTextData(password);
    return RunJob(job, error);
}

Result Remove(const QString& key, QString& error)
{
    QKeychain::DeletePasswordJob job(ServiceName);
    job.setKey(key);
    return RunJob(job, error);
}

} // namespace SecretStore
