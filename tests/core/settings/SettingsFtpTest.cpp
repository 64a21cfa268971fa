// A site profile's cache folder always stays inside the cache directory, whatever the user and host hold,
// and two accounts on one host never share one.
#include "core/settings/SettingsFtp.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(SettingsFtp, CachePathIsAChildOfTheCacheDirectoryNamedAfterTheWholeAccount)
{
    struct Case { QString user; QString host; int port; int protocol; QString folder; };
    const Case cases[] = {
        {QStringLiteral("me"), QStringLiteral("example.org"), 21, 0, QStringLiteral("ftp-me@example.org:21")},
        // The same user and host on another port or protocol is another account.
        {QStringLiteral("me"), QStringLiteral("example.org"), 2121, 0, QStringLiteral("ftp-me@example.org:2121")},
        {QStringLiteral("me"), QStringLiteral("example.org"), 21, 1, QStringLiteral("ftpes-me@example.org:21")},
        {QStringLiteral("me"), QStringLiteral("example.org"), 990, 2, QStringLiteral("ftps-me@example.org:990")},
        {QStringLiteral("me"), QStringLiteral("example.org"), 22, 3, QStringLiteral("sftp-me@example.org:22")},
        {QStringLiteral("a/b"), QStringLiteral("h"), 21, 0, QStringLiteral("ftp-a%2Fb@h:21")},
        {QStringLiteral(".."), QString(), 21, 0, QStringLiteral("ftp-..@:21")},
        {QString(), QStringLiteral("../x"), 21, 3, QStringLiteral("sftp-@..%2Fx:21")},
        {QStringLiteral("50%"), QStringLiteral("[::1]:21"), 21, 0, QStringLiteral("ftp-50%25@[::1]:21:21")},
    };
    for (const Case& c : cases) {
        FTPSiteInfo site(QStringLiteral("Site"));
        site.user = c.user;
        site.host = c.host;
        site.port = c.port;
        site.protocol = c.protocol;
        site.UpdateCachePath(QStringLiteral("/cache"));
        EXPECT_EQ(site.cacheFolder, QStringLiteral("/cache/") + c.folder) << c.user.toStdString();
        EXPECT_EQ(QFileInfo(QDir::cleanPath(site.cacheFolder)).dir().path(), QStringLiteral("/cache"))
            << c.user.toStdString();
    }
}

} // namespace
