// Remote documents through the file-access seam: cache copies, uploads after saves, unknown sites.
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/sites/RemoteFileAccess.h"
#include "core/fileaccess/FileAccess.h"
#include "tests/FtpExplorer/servers/TestServers.h"

#include <QIODevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace TestServers;

TEST(RemoteFileAccess, DocumentsOfARegisteredSiteUseItsCacheAndUploadOnSave)
{
    QTemporaryDir dir;
    FTPSiteInfo info(QStringLiteral("web"));
    info.user = QStringLiteral("bob");
    info.host = QStringLiteral("example.com");
    auto site = std::make_shared<FtpSite>(info);
    QString error;
    ASSERT_TRUE(site->PrepareCache(dir.path(), error));
    const QString cached = site->Info().cacheFolder + QStringLiteral("/www/a.txt");
    ASSERT_TRUE(WriteFile(cached, "downloaded"));

    std::vector<std::pair<QString, QString>> uploads;
    RemoteFileAccess::InstallProvider();
    RemoteFileAccess::Register(QStringLiteral("web"), std::make_shared<RemoteFileAccess>(site, [&](const QString& l, const QString& r) {
        uploads.emplace_back(l, r);
    }));
    IFileAccess& access = FileAccessFor(DocumentLocation::Remote(QStringLiteral("web"), QStringLiteral("/www/a.txt")));

    FileStatus status;
    ASSERT_TRUE(access.Stat(QStringLiteral("/www/a.txt"), status));
    EXPECT_TRUE(status.exists);
    QString reason;
    std::unique_ptr<QIODevice> read = access.OpenRead(QStringLiteral("/www/a.txt"), reason);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->readAll(), QByteArray("downloaded"));

    std::unique_ptr<IAtomicWrite> write = access.OpenWrite(QStringLiteral("/www/a.txt"), reason);
    ASSERT_TRUE(write);
    write->Device().write("edited");
    EXPECT_TRUE(uploads.empty());
    ASSERT_TRUE(write->Commit(reason)) << qPrintable(reason);
    EXPECT_EQ(ReadAll(cached), QByteArray("edited"));
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0], std::make_pair(cached, QStringLiteral("/www/a.txt")));

    EXPECT_FALSE(access.OpenWrite(QStringLiteral("/../../escape.txt"), reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(uploads.size(), 1u);

    RemoteFileAccess::Unregister(QStringLiteral("web"));
    IFileAccess& gone = FileAccessFor(DocumentLocation::Remote(QStringLiteral("web"), QStringLiteral("/www/a.txt")));
    EXPECT_FALSE(gone.OpenRead(QStringLiteral("/www/a.txt"), reason));
    EXPECT_EQ(reason, QStringLiteral("the site is not connected"));
    SetRemoteAccessProvider(nullptr);
}
