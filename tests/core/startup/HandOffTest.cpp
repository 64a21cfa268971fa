// Hand-off records: encoding, the checks on received records, and what the receiver does with them.
#include "core/startup/HandOff.h"

#include "tests/support/TestSupport.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        char unit[2];
        qToLittleEndian<quint16>(c.unicode(), unit);
        bytes.append(unit, 2);
    }
    return bytes;
}

TEST(HandOff, RoundTripsKeepPathsWhole)
{
    const QStringList files = {QStringLiteral("/tmp/a;b.txt"), QStringLiteral("/tmp/Grüße 日本.txt")};
    EXPECT_EQ(HandOff::DecodeFileList(HandOff::EncodeFileList(files)), files);
    const CmdLinePos pos{25, -1};
    const QByteArray bytes = HandOff::EncodePosition(pos);
    EXPECT_EQ(bytes.size(), 8);
    EXPECT_EQ(HandOff::DecodePosition(bytes), pos);
}

TEST(HandOff, ReceivedRecordsAreCheckedBeforeUse)
{
    struct Case {
        const char* name;
        quint32 kind;
        QByteArray payload;
        int answer;
    };
    const QByteArray terminated = Utf16Le(QStringLiteral("/tmp/x.txt")) + QByteArray(2, '\0');
    const Case cases[] = {
        {"position of 8 bytes", HandOff::KindPosition, HandOff::EncodePosition({3, 4}), 1},
        {"position of 7 bytes", HandOff::KindPosition, QByteArray(7, '\1'), 0},
        {"position of 9 bytes", HandOff::KindPosition, QByteArray(9, '\1'), 0},
        {"file list", HandOff::KindFileList, terminated, 1},
        {"odd file list", HandOff::KindFileList, terminated + 'x', 0},
        {"unterminated file list", HandOff::KindFileList, Utf16Le(QStringLiteral("/tmp/x.txt")), 0},
        {"empty file list", HandOff::KindFileList, QByteArray(), 0},
        {"oversized file list", HandOff::KindFileList, QByteArray(HandOff::kMaxFileListBytes + 2, '\0'), 0},
        {"activate", HandOff::KindActivate, QByteArray(), 1},
        {"activate with data", HandOff::KindActivate, QByteArray("x"), 0},
        {"unknown kind", 7, QByteArray(8, '\0'), 0},
    };
    TestSupport::TempAppFolder folder;
    for (const Case& c : cases) {
        int opened = 0;
        HandOff::Receiver receiver([&](const QString&, const CmdLinePos&) { ++opened; }, [] {});
        EXPECT_EQ(receiver.Receive(c.kind, c.payload), c.answer) << c.name;
        if (c.answer == 0) {
            EXPECT_EQ(opened, 0) << c.name;
        }
    }
    // Dropped records are logged.
    EXPECT_TRUE(TestSupport::ReadFile(folder.FilePath(QStringLiteral("log.txt")))
                    .contains("Dropped a malformed hand-off record: kind 7, 8 bytes"));
}

TEST(HandOff, ReceiverOpensEachPathAtThePendingPositionThenActivates)
{
    std::vector<std::pair<QString, CmdLinePos>> opened;
    int activated = 0;
    HandOff::Receiver receiver([&](const QString& path, const CmdLinePos& pos) { opened.emplace_back(path, pos); },
                               [&] { ++activated; });
    receiver.Deliver({{QStringLiteral("/a"), QStringLiteral("/b")}, {3, -1}, false});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].first, QStringLiteral("/b"));
    EXPECT_EQ(opened[1].second, (CmdLinePos{3, -1}));
    EXPECT_EQ(activated, 1);
    // A command line without files delivers nothing.
    receiver.Deliver({});
    EXPECT_EQ(opened.size(), 2u);
}

} // namespace
