// A site: its private cache folder, the paths mapped into it, and the profile settings it keeps.
#include "FtpExplorer/client/FTPSClient.h"
#include "FtpExplorer/client/SFTPClient.h"
#include "FtpExplorer/sites/CacheFolder.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "core/settings/SettingsFtp.h"
#include "platform/FileNameBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

// Covers which folders PreparePrivateFolder makes, which it takes over and which it turns down.
// Wherever it returns true, the folder must end up with mode 0700, whether it was there before or
// not.
TEST(FtpSite, PrivateCacheFolders)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("FtpCache"));
    QString error;
    ASSERT_TRUE(PreparePrivateFolder(fresh, error)) << qPrintable(error);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(fresh).constData(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving only the permissions to
    // compare.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const QString open = dir.filePath(QStringLiteral("open"));
    QDir().mkpath(open);
    // An explicit chmod, since the mode mkpath gives depends on the umask. An existing folder of
    // the same user that others can read is tightened to 0700, not refused.
    chmod(QFile::encodeName(open).constData(), 0755);
    EXPECT_TRUE(PreparePrivateFolder(open, error));
    ASSERT_EQ(stat(QFile::encodeName(open).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A folder named by bytes that are not UTF-8, at two levels: made and made private under that very name.
    const QByteArray byteNamed = QFile::encodeName(dir.path()) + "/cache\xFF/sub\xFE";
    ASSERT_TRUE(PreparePrivateFolder(FileNameFromBytes(byteNamed), error)) << qPrintable(error);
    // stat gets the raw bytes, so a folder made under a converted name would not be found here.
    ASSERT_EQ(stat(byteNamed.constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The second call meets the folder it made before and must accept it as well.
    EXPECT_TRUE(PreparePrivateFolder(FileNameFromBytes(byteNamed), error)) << qPrintable(error);

    // The link's target is the folder accepted above, so a refusal can only come from the link
    // itself. "link/sub" puts the link in a parent position, and the plain file is a path that
    // exists but is no folder.
    ASSERT_TRUE(QFile::link(fresh, dir.filePath(QStringLiteral("link"))));
    const QString plainFile = dir.filePath(QStringLiteral("file"));
    QFile(plainFile).open(QIODevice::WriteOnly);
    for (const QString& refused : {dir.filePath(QStringLiteral("link")), dir.filePath(QStringLiteral("link/sub")), plainFile}) {
        EXPECT_FALSE(PreparePrivateFolder(refused, error)) << qPrintable(refused);
        EXPECT_FALSE(error.isEmpty());
    }
    // Giving a folder to another owner takes root, so this part runs only then.
    if (geteuid() == 0) {
        const QString foreign = dir.filePath(QStringLiteral("foreign"));
        QDir().mkpath(foreign);
        ASSERT_EQ(chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        EXPECT_FALSE(PreparePrivateFolder(foreign, error));
        EXPECT_TRUE(error.contains(QStringLiteral("another user")));
    }
}

// Checks the mapping in both directions, with nullopt for a path that would leave the site's
// folder, then which client class each protocol number yields.
TEST(FtpSite, PathsMapIntoItsOwnCacheFolderOnly)
{
    QTemporaryDir dir;
    FTPSiteInfo info(QStringLiteral("s"));
    info.user = QStringLiteral("bob");
    info.host = QStringLiteral("example.com");
    auto site = std::make_shared<FtpSite>(info);
    QString error;
    ASSERT_TRUE(site->PrepareCache(dir.path(), error)) << qPrintable(error);
    // The folder name is built from user, host and port. No port was set above, so the 21 is the
    // default of FTPSiteInfo.
    const QString folder = dir.filePath(QStringLiteral("ftp-bob@example.com:21"));
    EXPECT_EQ(site->Info().cacheFolder, folder);
    EXPECT_EQ(site->RemoteToLocalPath(QStringLiteral("/www/a.txt")), folder + QStringLiteral("/www/a.txt"));
    EXPECT_EQ(site->RemoteToLocalPath(QStringLiteral("/../x")), std::nullopt);
    EXPECT_EQ(site->LocalToRemotePath(folder + QStringLiteral("/www/a.txt")), QStringLiteral("/www/a.txt"));
    // This sibling folder begins with the same text as the site's own, "...:21" against "...:210",
    // so comparing bare prefixes would wrongly accept it.
    EXPECT_EQ(site->LocalToRemotePath(dir.filePath(QStringLiteral("ftp-bob@example.com:210/www/a.txt"))), std::nullopt);
    // Here the text does start with the folder and a slash, but the ".." leads out to a sibling.
    EXPECT_EQ(site->LocalToRemotePath(folder + QStringLiteral("/../other/a.txt")), std::nullopt);

    // Protocols 0 to 2 give a CFTPSClient and 3 a CSFTPClient. 4 gives null and an error text;
    // dynamic_cast of null is null, so both cast checks expect false there.
    for (int protocol = 0; protocol <= 4; ++protocol) {
        info.protocol = protocol;
        QString clientError;
        auto client = std::make_shared<FtpSite>(info)->CreateClient(&clientError);
        EXPECT_EQ(client != nullptr, protocol <= 3);
        EXPECT_EQ(clientError, protocol <= 3 ? QString() : QStringLiteral("Unknown protocol 4."));
        EXPECT_EQ(dynamic_cast<CSFTPClient*>(client.get()) != nullptr, protocol == 3);
        EXPECT_EQ(dynamic_cast<CFTPSClient*>(client.get()) != nullptr, protocol <= 2);
    }
}

TEST(FtpSite, ProfileTrustFilesAndPasswordKeyRoundTrip)
{
    FTPSettings settings;
    settings.passwordKey = QStringLiteral("Other key");
    FTPSiteInfo profile(QStringLiteral("site"));
    profile.host = QStringLiteral("example.com");
    profile.caFile = QStringLiteral("/etc/ssl/example-ca.pem");
    profile.knownHostsFile = QStringLiteral("/home/bob/.ssh/known_hosts.work");
    // The second profile leaves both paths empty, which shows that nothing carries over from the
    // first one on loading.
    settings.profiles = {profile, FTPSiteInfo(QStringLiteral("plain"))};
    TiXmlElement element("FtpExplorer");
    settings.Save(&element);

    FTPSettings loaded;
    loaded.Load(&element);
    EXPECT_EQ(loaded.PasswordKeyText(), QStringLiteral("Other key"));
    ASSERT_EQ(loaded.profiles.size(), 2u);
    EXPECT_EQ(loaded.profiles[0].caFile, profile.caFile);
    EXPECT_EQ(loaded.profiles[0].knownHostsFile, profile.knownHostsFile);
    EXPECT_TRUE(loaded.profiles[1].caFile.isEmpty());
    EXPECT_TRUE(loaded.profiles[1].knownHostsFile.isEmpty());

    // The default key text is not written, and a file without one reads the default.
    loaded.passwordKey.clear();
    // Saves into the element that still holds "Other key" from the first Save, so Save has to
    // remove the old attribute; merely not writing it would leave the old key to be read back.
    loaded.Save(&element);
    EXPECT_EQ(element.Attribute("passwordKey"), nullptr);
    FTPSettings reread;
    reread.Load(&element);
    EXPECT_EQ(reread.PasswordKeyText(), QStringLiteral("Vormidal"));
}

TEST(FtpSite, ALoginQuestionNamesItsSiteSoTwoSitesOfOneHostAreToldApart)
{
    FTPSiteInfo first(QStringLiteral("site A"));
    first.host = QStringLiteral("127.0.0.1");
    first.user = QStringLiteral("kit");
    first.protocol = 3;
    first.port = 2222;
    // Only the label differs between the two, so the final inequality rests on the label alone.
    FTPSiteInfo second = first;
    second.label = QStringLiteral("site B");
    const QString question = QStringLiteral("Verification code:");
    // Protocol 3 shows as the sftp scheme, and the port is part of the address.
    EXPECT_EQ(FtpSite::ServerQuestionText(first, question),
              QStringLiteral("The server of site A (sftp://kit@127.0.0.1:2222) asks:\nVerification code:"));
    EXPECT_NE(FtpSite::ServerQuestionText(first, question), FtpSite::ServerQuestionText(second, question));
}
