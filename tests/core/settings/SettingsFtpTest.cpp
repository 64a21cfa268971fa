// A site profile's cache folder always stays inside the cache directory, whatever the user and host hold.
#include "core/settings/SettingsFtp.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(SettingsFtp, CachePathIsAlwaysAChildOfTheCacheDirectory)
{
    struct Case { QString user; QString host; QString folder; };
    const Case cases[] = {
        {QStringLiteral("me"), QStringLiteral("example.org"), QStringLiteral("me@example.org")},
        {QStringLiteral("a/b"), QStringLiteral("h"), QStringLiteral("a%2Fb@h")},
        {QStringLiteral(".."), QString(), QStringLiteral("%2E%2E@")},
        {QString(), QStringLiteral("../x"), QStringLiteral("@..%2Fx")},
        {QStringLiteral("50%"), QStringLiteral("[::1]:21"), QStringLiteral("50%25@[::1]:21")},
    };
    for (const Case& c : cases) {
        FTPSiteInfo site(QStringLiteral("Site"));
        site.user = c.user;
        site.host = c.host;
        site.UpdateCachePath(QStringLiteral("/cache"));
        EXPECT_EQ(site.cacheFolder, QStringLiteral("/cache/") + c.folder) << c.user.toStdString();
        EXPECT_EQ(QFileInfo(QDir::cleanPath(site.cacheFolder)).dir().path(), QStringLiteral("/cache"))
            << c.user.toStdString();
    }
}

} // namespace
