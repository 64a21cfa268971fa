// The FileManager1 call with the file's address, and the folder opener behind it.
#include "platform/ShowInFileManager.h"

#include "platform/FileUrl.h"
#include "platform/ProcessStarter.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");
// Long enough for the bus to start a file manager that is not running.
constexpr int kCallTimeoutMs = 10000;

FileShownBy OpenFolder(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return StartDetachedProcess(QStringLiteral("xdg-open"), {QString::fromLatin1(LocalFileUrl(folder))})
               ? FileShownBy::FolderOpener
               : FileShownBy::Nothing;
}

} // namespace

void ShowInFileManager(const QString& path, std::function<void(FileShownBy)> done, const QDBusConnection& bus)
{
    const auto report = [done](FileShownBy how) {
        if (done)
            done(how);
    };
    if (!bus.isConnected()) {
        report(OpenFolder(path));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("ShowItems"));
    // The address carries the name as it is: no quoting, no shell.
    call << QStringList{QString::fromLatin1(LocalFileUrl(QFileInfo(path).absoluteFilePath()))} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [path, report](QDBusPendingCallWatcher* w) {
        const bool shown = !w->isError();
        w->deleteLater();
        report(shown ? FileShownBy::FileManager : OpenFolder(path));
    });
}
