/*
 * Checks both outcomes of loading the remote-file module: a failed load gives null functions and
 * an error that tells the reason, a good one gives a usable function table.
 */
#include "FtpExplorer/client/RemoteClientModule.h"
#include "FtpExplorer/sites/PasswordCipher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(RemoteClientModule, AMissingOrBrokenModuleIsRefusedWithItsReason)
{
    QTemporaryDir dir;
    RemoteClientModule missing = LoadRemoteClientModule(dir.path());
    EXPECT_EQ(missing.functions, nullptr);
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("The remote-file module is missing."))) << qPrintable(missing.error);
    EXPECT_TRUE(missing.error.contains(dir.path()));

    // Same folder, now with a file of the expected name: the load must get past the missing case
    // and fail on the content.
    QFile broken(dir.filePath(RemoteClientModuleFileName()));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    RemoteClientModule unusable = LoadRemoteClientModule(dir.path());
    EXPECT_EQ(unusable.functions, nullptr);
    EXPECT_TRUE(unusable.error.startsWith(QStringLiteral("The remote-file module cannot be loaded."))) << qPrintable(unusable.error);
}

TEST(RemoteClientModule, TheModuleBesideTheProgramLoadsAndDeciphersOldPasswords)
{
    const RemoteClientModule& module = ProgramRemoteClientModule();
    // Stops the test here, since the table is dereferenced below.
    ASSERT_NE(module.functions, nullptr) << qPrintable(module.error);
    const QString key = QStringLiteral("key text");
    // Encrypts directly but decrypts through the module's table, so both sides must agree on key
    // and format.
    EXPECT_EQ(module.functions->decryptPassword(key, EncryptPassword(key, QStringLiteral("p@ss"))), QStringLiteral("p@ss"));
}
