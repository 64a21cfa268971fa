// Showing a file in the file manager: the FileManager1 call on a private bus, and xdg-open without it.
#include "platform/ProcessStarter.h"
#include "platform/ShowInFileManager.h"
#include "tests/support/UiWait.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A bus of the test's own, gone with the object; no address when dbus-daemon cannot run here.
class PrivateBus {
public:
    // The folder must outlive this object, as both the configuration file and the socket lie in
    // it. Every failure on the way leaves the address empty instead of failing the test.
    explicit PrivateBus(const QTemporaryDir& dir)
    {
        const QString config = dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral("<busconfig><type>session</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                                  "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/><allow user=\"*\"/>"
                                  "</policy></busconfig>")
                       .arg(dir.filePath(QStringLiteral("socket")))
                       .toUtf8());
        // Closing writes out what is still buffered, so the daemon reads a whole configuration.
        file.close();
        // With --nofork the bus stays the very process that m_daemon holds, which is what lets the
        // destructor end it; --print-address puts the address on its standard output.
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                       QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted(30000) && m_daemon.waitForReadyRead(30000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString Address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// The file manager's side of ShowItems: remembers the addresses and answers.
class FakeFileManager : public QDBusVirtualObject {
public:
    // Replaced by each call, not added to: a size of 1 means one address in the last call, not one
    // call.
    QStringList shown;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false leaves the message unhandled, and QtDBus then answers the caller with an
        // error.
        if (message.interface() != QStringLiteral("org.freedesktop.FileManager1") || message.member() != QStringLiteral("ShowItems"))
            return false;
        shown = message.arguments().value(0).toStringList();
        // The empty reply tells the caller that the call worked; without it a waiting caller hears
        // nothing until its call times out.
        connection.send(message.createReply());
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};

struct Started {
    QString program;
    QStringList arguments;
};

TEST(ShowInFileManager, SelectsTheFileWhereTheFileManagerAnswersAndOpensTheFolderOtherwise)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The space, ampersand and quote must survive being made into a URL: the check below turns the
    // address back into a path and compares it with this one.
    const QString path = dir.filePath(QStringLiteral("a b&\"c.html"));
    const QString folderUrl = QUrl::fromLocalFile(dir.path()).toString();
    // Declared after the folder, so the daemon is stopped before its socket and configuration are
    // removed.
    PrivateBus bus(dir);
    std::vector<Started> started;
    // Nothing is launched: the call is noted down, and true tells the caller that the program
    // started.
    const ProcessStarter previous = SetProcessStarter([&started](const QString& program, const QStringList& arguments, const QString&) {
        started.push_back({program, arguments});
        return true;
    });
    const struct {
        const char* bus;  // "none", "empty" (no file manager on it) or "manager"
        FileShownBy how;
    } cases[] = {
        {"none", FileShownBy::FolderOpener},
        {"empty", FileShownBy::FolderOpener},
        {"manager", FileShownBy::FileManager},
    };
    for (const auto& c : cases) {
        const QString kind = QString::fromLatin1(c.bus);
        // The "none" case needs no daemon, so the folder opener is checked even where the bus
        // could not start; the skip comes at the case after it.
        if (kind != QStringLiteral("none") && bus.Address().isEmpty()) {
            SetProcessStarter(previous);
            GTEST_SKIP() << "no private bus: dbus-daemon did not start";
        }
        started.clear();
        // Qt keeps connections by name and hands back the existing one for a name in use, so each
        // case and each side has its own.
        const QString serviceName = QStringLiteral("manager-") + kind;
        const QString clientName = QStringLiteral("client-") + kind;
        {
            FakeFileManager manager;
            QDBusConnection service = QDBusConnection::connectToBus(bus.Address(), serviceName);
            if (kind == QStringLiteral("manager")) {
                ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
                ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager));
            }
            // A name under which no connection was made gives an unconnected object, which is how
            // the "none" case does without a bus.
            const QDBusConnection client = kind == QStringLiteral("none")
                                               ? QDBusConnection(clientName)
                                               : QDBusConnection::connectToBus(bus.Address(), clientName);
            // Empty until the callback runs, so an answer that never came is told apart from a
            // wrong one.
            std::optional<FileShownBy> how;
            ShowInFileManager(path, [&how](FileShownBy result) { how = result; }, client);
            ASSERT_TRUE(UiWait::Until([&how] { return how.has_value(); })) << c.bus;
            EXPECT_EQ(*how, c.how) << c.bus;
            if (c.how == FileShownBy::FileManager) {
                ASSERT_EQ(manager.shown.size(), 1) << c.bus;
                EXPECT_EQ(QUrl(manager.shown[0]).toLocalFile(), path);
                EXPECT_TRUE(started.empty());
            } else {
                ASSERT_EQ(started.size(), 1u) << c.bus;
                EXPECT_EQ(started[0].program, QStringLiteral("xdg-open"));
                EXPECT_EQ(started[0].arguments, QStringList{folderUrl});
            }
            // The named connection lives on past this block but the manager does not, so the
            // object is taken off while it still exists.
            service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        }
        // The finished call lets go of its connection before the connections close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A connection closes only when its last QDBusConnection object is gone too, hence the
        // inner block that ends first.
        QDBusConnection::disconnectFromBus(serviceName);
        QDBusConnection::disconnectFromBus(clientName);
    }
    SetProcessStarter(previous);
}

} // namespace
