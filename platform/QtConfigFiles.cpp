// The files Qt itself reads in the user's config folder, checked before Qt opens them.
#include "platform/QtConfigFiles.h"

#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace Platform {

namespace {

QString ConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Why Qt may not read or replace this file: empty when it is missing or a regular file of a sane size.
QString QtFileRefusal(const QString& path)
{
    if (const QString reason = DataFileRefusal(path); !reason.isEmpty())
        return QStringLiteral("%1: %2").arg(ShownFileName(path), reason);
    // A link to nothing: Qt's lock takes it for a lock it cannot read and waits for it for good. A loop of
    // links and the like: the reason names the path.
    return LockFileRefusal(path);
}

} // namespace

QString KeepQtUserSettingsOffNodes()
{
    const QString folder = ConfigFolder();
    const QString file = folder + QStringLiteral("/QtProject.conf");
    QString refused = QtFileRefusal(file);
    if (refused.isEmpty())
        refused = QtFileRefusal(file + QStringLiteral(".lock"));
    QString target = folder;
    if (!refused.isEmpty()) {
        // Removed with the program; the dialogs' remembered folders last for this run only.
        static const QTemporaryDir privateFolder(QDir::tempPath() + QStringLiteral("/quilldex-qt-settings-XXXXXX"));
        target = privateFolder.path();
    }
    // Set even when unchanged: Qt keeps the first folder it computed, and the config folder may have moved.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, target);
    return refused;
}

QString WritableUserLocation(QStandardPaths::StandardLocation location)
{
    const auto underHome = [](const char* name) { return QDir::homePath() + u'/' + QLatin1String(name); };
    if (QtFileRefusal(ConfigFolder() + QStringLiteral("/user-dirs.dirs")).isEmpty())
        return QStandardPaths::writableLocation(location);
    switch (location) {
    case QStandardPaths::DesktopLocation: return underHome("Desktop");
    case QStandardPaths::DocumentsLocation: return underHome("Documents");
    case QStandardPaths::PicturesLocation: return underHome("Pictures");
    case QStandardPaths::MusicLocation: return underHome("Music");
    case QStandardPaths::MoviesLocation: return underHome("Videos");
    case QStandardPaths::DownloadLocation: return underHome("Downloads");
    default: return QStandardPaths::writableLocation(location);
    }
}

} // namespace Platform
