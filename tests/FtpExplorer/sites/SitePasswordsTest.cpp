// Saved passwords in a real secret store: a gnome-keyring daemon on a private D-Bus session bus.
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/sites/PasswordCipher.h"
#include "FtpExplorer/sites/SitePasswords.h"
#include "platform/MessageBox.h"
#include "tests/FtpExplorer/servers/TestServers.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <atomic>
#include <thread>

namespace {

// A session bus and a keyring daemon of the test's own; the process talks to them from then on.
struct PrivateKeyring {
    // Declared first, so it goes last: the folder is removed only after the two processes below it
    // are gone.
    QTemporaryDir dir;
    QProcess bus;
    QProcess keyring;
    // Stays false on every early return of the constructor. A test looks at it before using the
    // store and skips with error as the reason.
    bool ok = false;
    QString error;

    // The bus comes first because the keyring daemon needs its address. The process itself is
    // pointed at the new bus only as the last step, so a failed start leaves its own bus address
    // as it was.
    PrivateKeyring()
    {
        // --nofork keeps the bus a direct child that terminate() can reach, and --print-address
        // writes the address to standard output, where it is read below.
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
        if (!bus.waitForStarted(30000) || !bus.waitForReadyRead(30000)) {
            error = QStringLiteral("dbus-daemon did not start");
            return;
        }
        // The line ends with a newline, which must not get into the environment variables.
        const QByteArray address = bus.readLine().trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address));
        // Data, runtime and home folders all lie in the temporary folder, so the daemon finds none
        // of the user's keyrings and leaves nothing behind.
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("HOME"), dir.path());
        keyring.setProcessEnvironment(env);
        keyring.start(QStringLiteral("gnome-keyring-daemon"), {"--foreground", "--unlock", "--components=secrets"});
        if (!keyring.waitForStarted(30000)) {
            error = QStringLiteral("gnome-keyring-daemon did not start");
            return;
        }
        // With --unlock the daemon reads the keyring's password from standard input, and closing
        // the channel gives it the end of that input.
        keyring.write("test-keyring-password\n");
        keyring.closeWriteChannel();
        keyring.waitForReadyRead(30000);   // it prints its environment once it serves
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        ok = true;
    }
    ~PrivateKeyring()
    {
        // The keyring ends before the bus it is connected to. Each process gets 3 seconds after
        // terminate() and is then killed; for one that was never started these calls do nothing.
        for (QProcess* p : {&keyring, &bus}) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }
};

// Set by the first call of Keyring() and never cleared. The case without a store can be tested
// only while it is false.
bool keyringStarted = false;

// The processes start at the first call and are shared by the later tests until the program exits.
// The flag is set before the start, so a start that fails counts as well.
PrivateKeyring& Keyring()
{
    keyringStarted = true;
    static PrivateKeyring keyring;
    return keyring;
}

// The password as a connection on an FTP task thread reads it, while the UI thread runs its loop.
QString PasswordOnATaskThread(FtpSite& site, qint64& elapsedMs)
{
    // Written by the task thread and polled here, hence atomic. The password needs no lock, as it
    // is read only after join().
    std::atomic<bool> done{false};
    QString password;
    QElapsedTimer clock;
    clock.start();
    std::thread task([&] {
        password = site.GetPassword();
        done.store(true);
    });
    // join() blocks this thread, so the loop has to run first: whatever GetPassword() needs from
    // the UI thread can be served only here.
    UiWait::Until([&done] { return done.load(); }, 60000);
    task.join();
    elapsedMs = clock.elapsed();
    return password;
}

// savePassword follows from the text: Profile("") has none to save, a non-empty text sets the
// flag. All these profiles share the label "old", so a test that needs two names sets the second
// itself.
FTPSiteInfo Profile(const char* stored)
{
    FTPSiteInfo site(QStringLiteral("old"));
    site.host = QStringLiteral("example.com");
    site.user = QStringLiteral("bob");
    site.storedPassword = QString::fromLatin1(stored);
    site.savePassword = !site.storedPassword.isEmpty();
    return site;
}

} // namespace

// First in the file: the case without a store needs a process that has not reached the keyring yet.
TEST(SitePasswords, ASavedPasswordIsReadOnATaskThreadOrAskedFor)
{
    SitePasswords::Install();
    int asked = 0;
    // Answers in place of the dialog. "typed" differs from the saved "secret", so the password
    // alone tells which source gave it.
    FtpSite::SetPasswordPrompt([&asked](const FTPSiteInfo&) {
        ++asked;
        return std::optional<QString>(QStringLiteral("typed"));
    });
    QStringList boxes;
    const Platform::MessageBoxAnswerer previous = Platform::SetMessageBoxAnswerer([&boxes](const Platform::MessageBoxRequest& request) {
        boxes << request.text;
        return static_cast<int>(Platform::IdOk);
    });
    struct Case {
        const char* what;
        // False sends the process to a bus that is not there.
        bool store;
        bool saved;        // the profile's reference names a saved password
        const char* expected;
        int asked;
    };
    // The order matters: the case without a store must run before the next one starts the keyring.
    const Case cases[] = {
        {"no secret store", false, true, "typed", 1},
        {"stored", true, true, "secret", 0},
        {"missing key", true, false, "typed", 1},
    };
    // The cases get the ports 2001, 2002 and 2003.
    int port = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The address to put back; filled only in the case without a store.
        std::optional<QByteArray> bus;
        if (!c.store) {
            // Once the store has been reached, the case would prove nothing, so it fails with a
            // hint and the others still run.
            if (keyringStarted) {
                ADD_FAILURE() << "the keyring was reached before: run the whole file";
                continue;
            }
            bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
            // A wrong address is set rather than none, since a client without one may look for a
            // bus by other means.
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quilldex-test-bus");
        } else if (!Keyring().ok) {
            GTEST_SKIP() << "no private secret store here: " << qPrintable(Keyring().error);
        }
        FTPSiteInfo profile = Profile("");
        profile.savePassword = true;
        QString error;
        // Only "stored" has both flags and goes through Save(). The other two get a well-formed
        // reference with a fresh UUID, which no entry of a store can match.
        if (c.saved && c.store)
            ASSERT_TRUE(SitePasswords::Save(profile, QStringLiteral("secret"), error)) << qPrintable(error);
        else
            profile.storedPassword = QStringLiteral("keyring:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        profile.port = ++port;   // each case its own site, so no answer of this run carries over
        asked = 0;
        qint64 elapsedMs = 0;
        auto site = std::make_shared<FtpSite>(profile);
        EXPECT_EQ(PasswordOnATaskThread(*site, elapsedMs), QString::fromLatin1(c.expected));
        EXPECT_EQ(asked, c.asked);
        // An unreachable store or a missing key must not hold up a connection: the limit is well
        // below the 60 seconds the helper would wait.
        EXPECT_LT(elapsedMs, 10000);

        if (!c.store) {
            // Older enciphered passwords with nowhere to go: one warning for all of them.
            FTPSettings settings;
            settings.profiles = {Profile("x+gyh8/Y"), Profile("xM0iht2clboO")};
            settings.profiles[1].label = QStringLiteral("second");
            // With no store to take them the passwords must not be lost: the call reports false
            // and the profiles keep their enciphered text, as checked below.
            EXPECT_FALSE(SitePasswords::MigrateEnciphered(settings));
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("No secret store took the saved passwords of these sites: old, second.")))
                << boxes[0].toStdString();
            EXPECT_EQ(settings.profiles[0].storedPassword, QStringLiteral("x+gyh8/Y"));
            // Put back before the next case starts its bus. A variable that was not set reads as
            // empty and is removed again.
            qputenv("DBUS_SESSION_BUS_ADDRESS", *bus);
            if (bus->isEmpty())
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
    }
    // These hooks are shared by the whole process, and the lambdas refer to locals of this test,
    // so they must not outlive it.
    Platform::SetMessageBoxAnswerer(previous);
    FtpSite::SetPasswordPrompt(nullptr);
    FtpSite::SetSavedPasswordReader(nullptr);
}

TEST(SitePasswords, EncipheredPasswordsMoveToTheSecretStore)
{
    if (!Keyring().ok)
        GTEST_SKIP() << "no private secret store here: " << qPrintable(Keyring().error);
    FTPSettings settings;
    // The profile without a password stands between the others to show that it is passed over and
    // gets no reference.
    settings.profiles = {Profile("x+gyh8/Y"), Profile(""), Profile("xM0iht2clboO")};
    ASSERT_TRUE(SitePasswords::MigrateEnciphered(settings));
    EXPECT_TRUE(SitePasswords::IsReference(settings.profiles[0].storedPassword));
    EXPECT_TRUE(settings.profiles[1].storedPassword.isEmpty());
    EXPECT_EQ(SitePasswords::Read(settings.profiles[0]), QStringLiteral("secret"));
    EXPECT_EQ(SitePasswords::Read(settings.profiles[2]), QStringLiteral("p@ssw0rd!"));
    // The profiles hold references by now, so a second run finds nothing to move and returns
    // false.
    EXPECT_FALSE(SitePasswords::MigrateEnciphered(settings));

    // The file keeps only the reference.
    TiXmlElement element("FtpExplorer");
    settings.Save(&element);
    const TiXmlElement* profile = element.FirstChildElement("Profiles")->FirstChildElement("Profile");
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(QString::fromUtf8(profile->Attribute("password")).startsWith(QStringLiteral("keyring:")));

    // A connection reads the saved password without asking.
    SitePasswords::Install();
    int asked = 0;
    // This prompt gives no password: had the site asked, the result would be empty and the count
    // 1.
    FtpSite::SetPasswordPrompt([&asked](const FTPSiteInfo&) { ++asked; return std::optional<QString>(); });
    auto site = std::make_shared<FtpSite>(settings.profiles[0]);
    EXPECT_EQ(site->GetPassword(), QStringLiteral("secret"));
    EXPECT_EQ(asked, 0);
    FtpSite::SetPasswordPrompt(nullptr);
    FtpSite::SetSavedPasswordReader(nullptr);

    QString error;
    FTPSiteInfo fresh = Profile("");
    ASSERT_TRUE(SitePasswords::Save(fresh, QStringLiteral("fresh one"), error)) << qPrintable(error);
    EXPECT_EQ(SitePasswords::Read(fresh), QStringLiteral("fresh one"));

    // A file that names its own key text was enciphered under it.
    FTPSettings keyed;
    keyed.passwordKey = QStringLiteral("Other key");
    keyed.profiles = {Profile("")};
    // Enciphered under the file's own key text, so "k3y" comes back only if the migration
    // deciphers with passwordKey.
    keyed.profiles[0].storedPassword = EncryptPassword(keyed.passwordKey, QStringLiteral("k3y"));
    ASSERT_TRUE(SitePasswords::MigrateEnciphered(keyed));
    EXPECT_EQ(SitePasswords::Read(keyed.profiles[0]), QStringLiteral("k3y"));
}

TEST(SitePasswords, RemovedPasswordsLeaveTheSecretStore)
{
    if (!Keyring().ok)
        GTEST_SKIP() << "no private secret store here: " << qPrintable(Keyring().error);
    QString error;
    FTPSiteInfo site = Profile("");
    ASSERT_TRUE(SitePasswords::Save(site, QStringLiteral("to forget"), error)) << qPrintable(error);
    // Remove() clears the reference in the profile it is given. The copy keeps it, which shows
    // that the entry itself has left the store.
    const FTPSiteInfo before = site;
    ASSERT_TRUE(SitePasswords::Remove(site, error)) << qPrintable(error);
    EXPECT_TRUE(site.storedPassword.isEmpty());
    EXPECT_EQ(SitePasswords::Read(before), std::nullopt);
    // Removing again, or from a profile without a reference, is not a failure.
    FTPSiteInfo again = before;
    EXPECT_TRUE(SitePasswords::Remove(again, error)) << qPrintable(error);
    EXPECT_TRUE(again.storedPassword.isEmpty());
    FTPSiteInfo plain = Profile("");
    EXPECT_TRUE(SitePasswords::Remove(plain, error));
}

// The first answer is kept for the session, so the second call does not ask.
// ResetSessionPassword() drops it, and the count goes from 1 to 2.
TEST(SitePasswords, AskedOncePerConnectionWithoutASavedPassword)
{
    int asked = 0;
    FtpSite::SetPasswordPrompt([&asked](const FTPSiteInfo&) { ++asked; return std::optional<QString>(QStringLiteral("typed")); });
    auto site = std::make_shared<FtpSite>(Profile(""));
    EXPECT_EQ(site->GetPassword(), QStringLiteral("typed"));
    EXPECT_EQ(site->GetPassword(), QStringLiteral("typed"));
    EXPECT_EQ(asked, 1);
    site->ResetSessionPassword();
    EXPECT_EQ(site->GetPassword(), QStringLiteral("typed"));
    EXPECT_EQ(asked, 2);
    // As when the user cancels: the result is empty. Without the reset after it, the kept "typed"
    // would come back.
    FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(); });
    site->ResetSessionPassword();
    EXPECT_EQ(site->GetPassword(), QString());
    FtpSite::SetPasswordPrompt(nullptr);
}

// The password dialog the user sees names the site: two sites of one account on one host read apart.
TEST(SitePasswords, ThePasswordDialogNamesTheSiteItIsFor)
{
    FTPSiteInfo first(QStringLiteral("web"));
    first.host = QStringLiteral("127.0.0.1");
    first.user = QStringLiteral("kit");
    first.port = 2121;
    // User and host stay the same; only label, port and protocol tell the two sites apart.
    FTPSiteInfo second = first;
    second.label = QStringLiteral("backup");
    second.port = 2222;
    second.protocol = 3;
    const struct {
        FTPSiteInfo site;
        QString text;
    } rows[] = {
        {first, QStringLiteral("Please input your password\nweb (ftp://kit@127.0.0.1:2121)")},
        {second, QStringLiteral("Please input your password\nbackup (sftp://kit@127.0.0.1:2222)")},
    };
    for (const auto& row : rows) {
        QString shown;
        // The real dialog: read, then cancelled.
        QTimer::singleShot(0, [&shown] {
            // Runs inside the dialog's own event loop, while GetPassword() below is still waiting
            // for the dialog. It polls because the dialog may not be visible at the first look.
            UiWait::Until([&shown] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QInputDialog*>(widget); dialog && dialog->isVisible()) {
                        // Read before reject(), which ends the dialog.
                        shown = dialog->labelText();
                        dialog->reject();
                        return true;
                    }
                return false;
            });
        });
        auto site = std::make_shared<FtpSite>(row.site);
        // No prompt is installed, so the built-in dialog opens.
        EXPECT_EQ(site->GetPassword(), QString());
        EXPECT_EQ(shown, row.text);
    }
}
