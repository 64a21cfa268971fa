// Every name a server takes can be saved to: the temporary copy of an upload stays within the longest
// name, and an account that may not rename is never left a temporary copy it cannot remove.
#include "FtpExplorer/client/FTPClient.h"
#include "tests/FtpExplorer/client/FaultRig.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace remote_faults;

namespace {

// A name of exactly that many UTF-8 bytes, of two-byte letters: a cut in the middle of one shows.
QString NameOfBytes(int bytes, QChar letter)
{
    return (bytes % 2 ? QStringLiteral("a") : QString()) + QString(bytes / 2, letter);
}

// In one order whatever the names' letters.
QStringList ServerNames(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

} // namespace

TEST(UploadTemporary, TheTemporaryNameStaysWithinTheLongestNameAndKeepsItsMarks)
{
    for (const int bytes : {1, 200, 240, 241, 250, 255}) {
        SCOPED_TRACE(bytes);
        const QString name = NameOfBytes(bytes, QChar(0xFC));
        const QString temporary = UploadTemporaryPath(QStringLiteral("/some/folder/") + name);
        ASSERT_TRUE(temporary.startsWith(QStringLiteral("/some/folder/.")));
        const QString own = temporary.mid(temporary.lastIndexOf(u'/') + 1);
        EXPECT_LE(own.toUtf8().size(), MaxNameBytes);
        // Whole characters, the name's beginning, then the random part and the mark.
        EXPECT_EQ(QString::fromUtf8(own.toUtf8()), own);
        EXPECT_TRUE(name.startsWith(own.mid(1, own.size() - 15)));
        EXPECT_TRUE(own.contains(QRegularExpression(QStringLiteral("\\.[0-9a-f]{8}\\.part$"))));
        // Two uploads of one file never share a temporary name.
        EXPECT_NE(UploadTemporaryPath(QStringLiteral("/") + name), UploadTemporaryPath(QStringLiteral("/") + name));
    }
}

// Names up to the longest a server's file system takes: the file is uploaded new, saved again over
// itself, renamed, downloaded over its local copy (whose temporary stays within the local longest name)
// and deleted, and no temporary copy is left on either side.
TEST(UploadTemporary, AFileWithAnyNameTheServerTakesIsUploadedSavedRenamedAndDeleted)
{
    for (const Protocol& protocol : {Ftp, Sftp}) {
        FaultRig rig(protocol, 10);
        REQUIRE_FAULT_SERVER(rig, protocol);
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0) << qPrintable(client->ConnectFailure());
        client->SetTransferType(1);
        for (const int bytes : {240, 241, 250, 255}) {
            SCOPED_TRACE(std::string(protocol.name) + ", " + std::to_string(bytes) + " bytes");
            const QString name = NameOfBytes(bytes, QChar(0xFC));
            const QString renamed = NameOfBytes(bytes, QChar(0xF6));
            const QStringList before = ServerNames(rig.root);
            EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), u'/' + name), 0) << qPrintable(client->OperationFailure());
            EXPECT_EQ(ReadAll(rig.root + u'/' + name), "saved text");
            ASSERT_TRUE(WriteFile(rig.Local(QStringLiteral("again.bin")), "saved again"));
            EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("again.bin")), u'/' + name), 0) << qPrintable(client->OperationFailure());
            EXPECT_EQ(ReadAll(rig.root + u'/' + name), "saved again");
            QStringList withName = before;
            withName << name;
            withName.sort();
            EXPECT_EQ(ServerNames(rig.root), withName);
            EXPECT_EQ(client->Rename(u'/' + name, u'/' + renamed), 0) << qPrintable(client->OperationFailure());
            EXPECT_EQ(ReadAll(rig.root + u'/' + renamed), "saved again");
            const QStringList localBefore = ServerNames(rig.Local(QString()));
            ASSERT_TRUE(WriteFile(rig.Local(renamed), "old local copy"));
            EXPECT_EQ(client->DownloadFile(rig.Local(renamed), u'/' + renamed), 0) << qPrintable(client->OperationFailure());
            EXPECT_EQ(ReadAll(rig.Local(renamed)), "saved again");
            QFile::remove(rig.Local(renamed));
            EXPECT_EQ(ServerNames(rig.Local(QString())), localBefore);
            EXPECT_EQ(client->DeleteFile(u'/' + renamed), 0) << qPrintable(client->OperationFailure());
            EXPECT_EQ(ServerNames(rig.root), before);
        }
        client->Disconnect();
    }
}

// An account that may write but neither rename nor delete: the first upload of a new file, as any later
// one, writes the file itself, and no temporary copy stays on the server for good.
TEST(UploadTemporary, AnAccountThatMayNotRenameIsLeftNoTemporaryCopyFromItsFirstUpload)
{
    for (const Protocol& protocol : {Ftp, Sftp}) {
        SCOPED_TRACE(protocol.name);
        FaultRig rig(protocol, 10,
                     protocol.number == Sftp.number ? QStringList{"--no-rename", "--no-delete"} : QStringList{"--perm", "elrawMT"});
        REQUIRE_FAULT_SERVER(rig, protocol);
        ASSERT_TRUE(QDir().mkpath(rig.root + QStringLiteral("/docs")));
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0) << qPrintable(client->ConnectFailure());
        client->SetTransferType(1);
        for (const char* path : {"/new.txt", "/docs/new.txt", "/new.txt"}) {
            SCOPED_TRACE(path);
            EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QString::fromLatin1(path)), 0)
                << qPrintable(client->OperationFailure());
            EXPECT_EQ(ReadAll(rig.root + QString::fromLatin1(path)), "saved text");
        }
        EXPECT_EQ(ServerNames(rig.root), (QStringList{QStringLiteral("data.bin"), QStringLiteral("large.bin"), QStringLiteral("new.txt")}));
        EXPECT_EQ(ServerNames(rig.root + QStringLiteral("/docs")), QStringList{QStringLiteral("new.txt")});
        client->Disconnect();
    }
}

// The account's refusal to rename learnt only from the upload's own temporary copy (an empty folder, a
// server that says only "failure"): the file is written in place, and a copy the server would not delete
// is named for the user, never left unsaid.
TEST(UploadTemporary, ATemporaryCopyTheServerWouldNotDeleteIsNamed)
{
    const struct {
        Protocol protocol;
        QStringList server;
    } rows[] = {{Ftp, {"--perm", "elrawMT"}},
                {Ftpes, {"--perm", "elradwMT"}},
                {Ftps, {"--perm", "elrawMT"}},
                {Sftp, {"--rename-failure", "--no-delete"}},
                {Sftp, {"--rename-failure"}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.protocol.name) + " " + row.server.join(' ').toStdString());
        FaultRig rig(row.protocol, 10, row.server);
        REQUIRE_FAULT_SERVER(rig, row.protocol);
        ASSERT_TRUE(QDir().mkpath(rig.root + QStringLiteral("/docs")));
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0) << qPrintable(client->ConnectFailure());
        client->SetTransferType(1);
        EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QStringLiteral("/docs/new.txt")), 0)
            << qPrintable(client->OperationFailure());
        EXPECT_EQ(ReadAll(rig.root + QStringLiteral("/docs/new.txt")), "saved text");
        const QStringList left = ServerNames(rig.root + QStringLiteral("/docs")).filter(QStringLiteral(".part"));
        EXPECT_EQ(left.isEmpty() ? QString() : QStringLiteral("/docs/") + left.join(' '), client->LeftTemporary());
        EXPECT_FALSE(client->LeftTemporaryGoesWithNextConnection());
        client->Disconnect();
    }
}
