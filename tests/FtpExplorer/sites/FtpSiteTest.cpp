// A site's cache folder: private, never reached through a link, and the paths mapped into it.
#include "FtpExplorer/client/FTPSClient.h"
#include "FtpExplorer/client/SFTPClient.h"
#include "FtpExplorer/sites/CacheFolder.h"
#include "FtpExplorer/sites/FtpSite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(FtpSite, PrivateCacheFolders)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("FtpCache"));
    QString error;
    ASSERT_TRUE(PreparePrivateFolder(fresh, error)) << qPrintable(error);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(fresh).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const QString open = dir.filePath(QStringLiteral("open"));
    QDir().mkpath(open);
    chmod(QFile::encodeName(open).constData(), 0755);
    EXPECT_TRUE(PreparePrivateFolder(open, error));
    ASSERT_EQ(stat(QFile::encodeName(open).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ASSERT_TRUE(QFile::link(fresh, dir.filePath(QStringLiteral("link"))));
    const QString plainFile = dir.filePath(QStringLiteral("file"));
    QFile(plainFile).open(QIODevice::WriteOnly);
    for (const QString& refused : {dir.filePath(QStringLiteral("link")), dir.filePath(QStringLiteral("link/sub")), plainFile}) {
        EXPECT_FALSE(PreparePrivateFolder(refused, error)) << qPrintable(refused);
        EXPECT_FALSE(error.isEmpty());
    }
    if (geteuid() == 0) {
        const QString foreign = dir.filePath(QStringLiteral("foreign"));
        QDir().mkpath(foreign);
        ASSERT_EQ(chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        EXPECT_FALSE(PreparePrivateFolder(foreign, error));
        EXPECT_TRUE(error.contains(QStringLiteral("another user")));
    }
}

TEST(FtpSite, PathsMapIntoItsOwnCacheFolderOnly)
{
    QTemporaryDir dir;
    FTPSiteInfo info(QStringLiteral("s"));
    info.user = QStringLiteral("bob");
    info.host = QStringLiteral("example.com");
    auto site = std::make_shared<FtpSite>(info);
    QString error;
    ASSERT_TRUE(site->PrepareCache(dir.path(), error)) << qPrintable(error);
    const QString folder = dir.filePath(QStringLiteral("bob@example.com"));
    EXPECT_EQ(site->Info().cacheFolder, folder);
    EXPECT_EQ(site->RemoteToLocalPath(QStringLiteral("/www/a.txt")), folder + QStringLiteral("/www/a.txt"));
    EXPECT_EQ(site->RemoteToLocalPath(QStringLiteral("/../x")), std::nullopt);
    EXPECT_EQ(site->LocalToRemotePath(folder + QStringLiteral("/www/a.txt")), QStringLiteral("/www/a.txt"));
    EXPECT_EQ(site->LocalToRemotePath(dir.filePath(QStringLiteral("bob@example.com.au/www/a.txt"))), std::nullopt);
    EXPECT_EQ(site->LocalToRemotePath(folder + QStringLiteral("/../other/a.txt")), std::nullopt);

    for (int protocol = 0; protocol <= 4; ++protocol) {
        info.protocol = protocol;
        auto client = std::make_shared<FtpSite>(info)->CreateClient();
        EXPECT_EQ(client != nullptr, protocol <= 3);
        EXPECT_EQ(dynamic_cast<CSFTPClient*>(client.get()) != nullptr, protocol == 3);
        EXPECT_EQ(dynamic_cast<CFTPSClient*>(client.get()) != nullptr, protocol <= 2);
    }
}
