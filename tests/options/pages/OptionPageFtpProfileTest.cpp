// The FTP Profiles page: fields to profile and back, protocols, deleting, passwords and config.xml.
#include "options/pages/OptionPageFtpProfile.h"

#include "FtpExplorer/sites/FtpSite.h"
#include "core/settings/AppSettings.h"
#include "platform/MessageBox.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <set>

#include <map>
#include <memory>

using Page = COptionPageFtpProfile;

namespace {

// Looks a control up by id and casts it; null if it isn't a T. QWidget serves for checks of the
// enabled state, which cover controls of several classes.
template <typename T>
T* SiteControl(QWidget* page, int id)
{
    return qobject_cast<T*>(Win32xx::FindDlgItem(page, id));
}

// A profile with just a label and a host. Everything else is left as the FTPSiteInfo constructor
// sets it, so tests add the password reference themselves.
FTPSiteInfo Profile(const char* label, const char* host)
{
    FTPSiteInfo info(QString::fromLatin1(label));
    info.host = QString::fromLatin1(host);
    return info;
}

// Sends real key events, so the page sees the same signals as for a user. The selected old text is
// replaced by the first key. With an empty text no key is sent and the old content stays, so this
// can't be used to clear a box.
void Type(QWidget* page, int id, const QString& text)
{
    auto* box = SiteControl<QLineEdit>(page, id);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Makes a profile current by its row among the top-level items. Rows move up after a deletion, so
// the same number can then mean another profile.
void Select(QWidget* page, int row)
{
    auto* tree = SiteControl<QTreeWidget>(page, Page::kTreeId);
    tree->setCurrentItem(tree->topLevelItem(row));
}

// The program's config.xml in a folder of the test's own, loaded.
bool LoadShippedConfig(const TestSupport::TempAppFolder& folder, AppSettings& settings)
{
    // The copy has to come first, and a failed copy skips the load. QFile::copy doesn't overwrite,
    // so the folder must not hold a config.xml yet.
    return QFile::copy(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/config.xml"), folder.FilePath("config.xml")) &&
           settings.LoadConfig();
}

// A secret store of the test's own; an unavailable one takes nothing.
struct FakeStore {
    // Maps the reference kept in a profile's storedPassword to the password itself.
    std::map<QString, QString> secrets;
    bool available = true;
    // Both callbacks capture this, so a FakeStore must stay where it was made and not be copied or
    // moved. The scope is the last member and is therefore destroyed first, while the map the
    // callbacks use still exists.
    Page::SaverScope scope{[this](FTPSiteInfo& site, const QString& password, QString& error) {
        if (!available) {
            error = QStringLiteral("No keychain service available");
            // A refused password leaves no reference behind, so the profile can't point at a
            // secret that was never stored.
            site.storedPassword.clear();
            return false;
        }
        // The key is made before the insertion, so the first secret in an empty store becomes
        // keyring:k0.
        const QString key = QStringLiteral("keyring:k%1").arg(secrets.size());
        secrets[key] = password;
        site.storedPassword = key;
        return true;
    }, [this](FTPSiteInfo& site, QString&) {
        // Erasing a key that isn't in the map does nothing, so this also succeeds for a profile
        // without a stored password.
        secrets.erase(site.storedPassword);
        site.storedPassword.clear();
        return true;
    }};
};

} // namespace

// The page edits a working copy: the tree shows a new label at once, while the settings keep the
// old one until Apply. Every field is then checked in the settings and the main ones again on a
// second page.
TEST(OptionPageFtpProfile, FieldsRoundTripThroughTheProfile)
{
    AppSettings settings;
    SettingsScope scope(settings);
    settings.ftp.profiles = {Profile("one", "one.example"), Profile("two", "two.example")};
    Page page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    Select(widget.get(), 1);
    Type(widget.get(), Page::kLabelId, QStringLiteral("renamed"));
    EXPECT_EQ(SiteControl<QTreeWidget>(widget.get(), Page::kTreeId)->topLevelItem(1)->text(0), QStringLiteral("renamed"));
    EXPECT_EQ(settings.ftp.profiles[1].label, QStringLiteral("two")) << "the settings wait for OK";
    Type(widget.get(), Page::kAddressId, QStringLiteral("host.test"));
    // The protocol is chosen before the port is typed, because choosing one resets the port to its
    // default and would wipe out 2121.
    SiteControl<QComboBox>(widget.get(), Page::kProtocolId)->setCurrentIndex(1);
    Type(widget.get(), Page::kPortId, QStringLiteral("2121"));
    Type(widget.get(), Page::kUserId, QStringLiteral("-bob"));
    Type(widget.get(), Page::kRootDirId, QStringLiteral("/www"));
    Type(widget.get(), Page::kCaFileId, QStringLiteral("/etc/qdx/ca.pem"));
    // Active mode is stored as connectionMode 0, which is checked below.
    SiteControl<QRadioButton>(widget.get(), Page::kActiveId)->setChecked(true);
    SiteControl<QCheckBox>(widget.get(), Page::kUtf8Id)->setChecked(false);
    // Away and back: the fields were stored in the working copy.
    Select(widget.get(), 0);
    EXPECT_EQ(SiteControl<QLineEdit>(widget.get(), Page::kLabelId)->text(), QStringLiteral("one"));
    Select(widget.get(), 1);
    page.Apply();

    // Taken only after Apply: if the list of profiles is replaced, a reference from before would
    // dangle.
    const FTPSiteInfo& two = settings.ftp.profiles[1];
    EXPECT_EQ(two.label, QStringLiteral("renamed"));
    EXPECT_EQ(two.host, QStringLiteral("host.test"));
    EXPECT_EQ(two.protocol, 1);
    EXPECT_EQ(two.port, 2121);
    EXPECT_EQ(two.user, QStringLiteral("-bob"));
    EXPECT_EQ(two.rootDir, QStringLiteral("/www"));
    EXPECT_EQ(two.caFile, QStringLiteral("/etc/qdx/ca.pem"));
    EXPECT_EQ(two.connectionMode, 0);
    EXPECT_FALSE(two.utf8Names);
    // The other profile was shown in between, so this also proves that the fields of one were not
    // written into the other.
    EXPECT_EQ(settings.ftp.profiles[0].host, QStringLiteral("one.example"));

    // A fresh page shows what was stored.
    Page again;
    std::unique_ptr<QWidget> shown(again.Build(nullptr));
    Select(shown.get(), 1);
    EXPECT_EQ(SiteControl<QLineEdit>(shown.get(), Page::kPortId)->text(), QStringLiteral("2121"));
    EXPECT_TRUE(SiteControl<QRadioButton>(shown.get(), Page::kActiveId)->isChecked());
    EXPECT_EQ(SiteControl<QComboBox>(shown.get(), Page::kProtocolId)->currentIndex(), 1);
    EXPECT_EQ(SiteControl<QLineEdit>(shown.get(), Page::kCaFileId)->text(), QStringLiteral("/etc/qdx/ca.pem"));
}

// Starts with what a new profile shows, then steps through the protocols to see which port each
// one sets and which controls it enables.
TEST(OptionPageFtpProfile, NewProfileDefaultsAndProtocolChoices)
{
    AppSettings settings;
    SettingsScope scope(settings);
    Page page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    page.NewSite();
    QWidget* w = widget.get();
    EXPECT_EQ(SiteControl<QLineEdit>(w, Page::kLabelId)->text(), QStringLiteral("New Host"));
    EXPECT_EQ(SiteControl<QLineEdit>(w, Page::kPortId)->text(), QStringLiteral("21"));
    EXPECT_EQ(SiteControl<QComboBox>(w, Page::kProtocolId)->currentText(), QStringLiteral("FTP (No Encryption)"));
    EXPECT_TRUE(SiteControl<QRadioButton>(w, Page::kPassiveId)->isChecked());
    EXPECT_TRUE(SiteControl<QCheckBox>(w, Page::kUtf8Id)->isChecked());
    EXPECT_FALSE(SiteControl<QCheckBox>(w, Page::kSavePasswordId)->isChecked());
    EXPECT_EQ(SiteControl<QLineEdit>(w, Page::kRootDirId)->text(), QStringLiteral("/"));
    EXPECT_TRUE(SiteControl<QLineEdit>(w, Page::kKeyFileId)->text().isEmpty());
    EXPECT_TRUE(SiteControl<QLineEdit>(w, Page::kPasswordId)->text().isEmpty());

    // keyEnabled covers the key file and the known hosts file, modeEnabled the active and passive
    // buttons, caEnabled the CA file. The browse buttons follow their fields.
    struct Case {
        int protocol;
        const char* port;
        bool keyEnabled;
        bool modeEnabled;
        bool caEnabled;
    };
    // Each case picks another index than the one before, as setCurrentIndex signals only a real
    // change; a repeated index would leave 4444 in the port box. Index 3 is the only one with a
    // key file and without a transfer mode. Only 2 and 1 take a CA file.
    const Case cases[] = {{3, "22", true, false, false}, {2, "990", false, true, true}, {1, "21", false, true, true},
                          {0, "21", false, true, false}};
    for (const Case& c : cases) {
        // A port that is no default shows that the reset took place. Protocols 1 and 0 both use
        // 21, so without this the last case would pass even if the port were never touched.
        Type(w, Page::kPortId, QStringLiteral("4444"));
        SiteControl<QComboBox>(w, Page::kProtocolId)->setCurrentIndex(c.protocol);
        EXPECT_EQ(SiteControl<QLineEdit>(w, Page::kPortId)->text(), QString::fromLatin1(c.port)) << c.protocol;
        EXPECT_EQ(SiteControl<QWidget>(w, Page::kKeyFileId)->isEnabled(), c.keyEnabled) << c.protocol;
        EXPECT_EQ(SiteControl<QWidget>(w, Page::kBrowseKeyId)->isEnabled(), c.keyEnabled) << c.protocol;
        EXPECT_EQ(SiteControl<QWidget>(w, Page::kActiveId)->isEnabled(), c.modeEnabled) << c.protocol;
        EXPECT_EQ(SiteControl<QWidget>(w, Page::kPassiveId)->isEnabled(), c.modeEnabled) << c.protocol;
        EXPECT_EQ(SiteControl<QWidget>(w, Page::kCaFileId)->isEnabled(), c.caEnabled) << c.protocol;
        EXPECT_EQ(SiteControl<QWidget>(w, Page::kBrowseCaFileId)->isEnabled(), c.caEnabled) << c.protocol;
        EXPECT_EQ(SiteControl<QWidget>(w, Page::kKnownHostsId)->isEnabled(), c.keyEnabled) << c.protocol;
        EXPECT_EQ(SiteControl<QWidget>(w, Page::kBrowseKnownHostsId)->isEnabled(), c.keyEnabled) << c.protocol;
    }
}

// A deletion must not write the fields of the deleted profile into the one that moves up to its
// row.
TEST(OptionPageFtpProfile, DeletingKeepsTheOthersIntactAndEmptyListDisablesTheFields)
{
    AppSettings settings;
    SettingsScope scope(settings);
    settings.ftp.profiles = {Profile("one", "h1"), Profile("two", "h2"), Profile("three", "h3")};
    Page page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    QWidget* w = widget.get();
    Select(w, 1);
    page.DeleteSite();
    // Row 1 was "two" and is now "three", so the address must read h3 and not h2.
    Select(w, 1);
    EXPECT_EQ(SiteControl<QLineEdit>(w, Page::kAddressId)->text(), QStringLiteral("h3"));
    page.Apply();
    // Stops the test if the size is wrong, since the lines below index both profiles.
    ASSERT_EQ(settings.ftp.profiles.size(), 2u);
    EXPECT_EQ(settings.ftp.profiles[0].label, QStringLiteral("one"));
    EXPECT_EQ(settings.ftp.profiles[0].host, QStringLiteral("h1"));
    EXPECT_EQ(settings.ftp.profiles[1].label, QStringLiteral("three"));
    EXPECT_EQ(settings.ftp.profiles[1].host, QStringLiteral("h3"));

    // Two profiles are left, so the first two calls empty the list and the third finds nothing to
    // delete.
    page.DeleteSite();
    page.DeleteSite();
    page.DeleteSite();   // nothing left: no effect
    // These belong to a single profile and have no meaning without one. The root folder and the
    // save password box, checked next, stay enabled all the same.
    for (int id : {Page::kDeleteId, Page::kLabelId, Page::kAddressId, Page::kPortId, Page::kUserId, Page::kPasswordId,
                   Page::kProtocolId, Page::kActiveId, Page::kPassiveId, Page::kUtf8Id, Page::kKeyFileId})
        EXPECT_FALSE(SiteControl<QWidget>(w, id)->isEnabled()) << id;
    EXPECT_TRUE(SiteControl<QWidget>(w, Page::kRootDirId)->isEnabled());
    EXPECT_TRUE(SiteControl<QWidget>(w, Page::kSavePasswordId)->isEnabled());
    // An empty list has to be stored like any other, not skipped as if there were nothing to
    // write.
    page.Apply();
    EXPECT_TRUE(settings.ftp.profiles.empty());
}

// Follows one typed password through Apply, the saved config.xml and a reopened page. It may
// appear in the store only, and there only if saving was asked for and the store took it.
TEST(OptionPageFtpProfile, PasswordsGoToTheStoreNeverToThePageOrConfig)
{
    const QString secret = QStringLiteral("s3cr3t-Pa55");
    struct Case {
        const char* what;
        bool save;
        bool storeAvailable;
        bool stored;
    };
    // stored is true only where both save and storeAvailable are. The two other cases differ in
    // the message box: not saving is the user's choice and stays quiet, a refusing store is
    // reported.
    const Case cases[] = {{"saved", true, true, true}, {"not saved", false, true, false}, {"no secret store", true, false, false}};
    for (const Case& c : cases) {
        TestSupport::TempAppFolder folder;
        AppSettings settings;
        SettingsScope scope(settings);
        ASSERT_TRUE(LoadShippedConfig(folder, settings));
        // Set after the load, so the case works on exactly one known profile whatever the shipped
        // file lists.
        settings.ftp.profiles = {Profile("one", "h1")};
        FakeStore store;
        store.available = c.storeAvailable;
        QStringList boxes;
        {
            // Message boxes are recorded and answered with OK, so Apply can't block on one. The
            // block ends the capture and the first page before the page is opened again, which is
            // why the texts are copied out.
            const TestSupport::MessageCapture capture(Platform::IdOk);
            Page page;
            std::unique_ptr<QWidget> widget(page.Build(nullptr));
            Type(widget.get(), Page::kPasswordId, secret);
            SiteControl<QCheckBox>(widget.get(), Page::kSavePasswordId)->setChecked(c.save);
            page.Apply();
            boxes = capture.Texts();
        }
        // A password asked to be saved that no store took is not lost silently.
        if (c.save && !c.storeAvailable) {
            ASSERT_EQ(boxes.size(), 1) << c.what;
            EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("The password of \"one\" was not saved: no secret store took it")))
                << boxes[0].toStdString();
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << c.what;
        }
        ASSERT_TRUE(settings.SaveConfig()) << c.what;
        // Searches the raw bytes of the file, so the password is found in whatever element it
        // might have ended up.
        EXPECT_FALSE(TestSupport::ReadFile(folder.FilePath("config.xml")).contains(secret.toUtf8())) << c.what;
        EXPECT_EQ(store.secrets.size(), c.stored ? 1u : 0u) << c.what;
        if (c.stored) {
            EXPECT_EQ(store.secrets.begin()->second, secret) << c.what;
        }
        // The profile holds a reference exactly when the store holds the secret.
        EXPECT_EQ(settings.ftp.profiles[0].storedPassword.isEmpty(), !c.stored) << c.what;

        Page reopened;
        std::unique_ptr<QWidget> widget(reopened.Build(nullptr));
        // Looks through every line edit of the new page, not just the password box, while the
        // store is still there to be asked.
        for (const QLineEdit* box : widget->findChildren<QLineEdit*>())
            EXPECT_FALSE(box->text().contains(secret)) << c.what;
    }
}

// Removing a secret can't be undone by the page, so it has to wait for Apply. After Cancel all of
// them must still be there.
TEST(OptionPageFtpProfile, UntickedOrDeletedProfilesLeaveTheStoreAtOkOnly)
{
    // ok chooses between Apply and Cancel, and left lists the references that must remain in the
    // store.
    struct Case {
        const char* what;
        std::function<void(Page&, QWidget*)> act;
        bool ok;
        std::set<QString> left;
    };
    // Unticking row 1 drops keyring:b and deleting row 0 drops keyring:a. Deleting row 2 drops
    // nothing, because the fourth profile still uses keyring:shared.
    const Case cases[] = {
        {"save unticked", [](Page&, QWidget* w) { Select(w, 1); SiteControl<QCheckBox>(w, Page::kSavePasswordId)->setChecked(false); },
         true, {"keyring:a", "keyring:shared"}},
        {"deleted", [](Page& p, QWidget* w) { Select(w, 0); p.DeleteSite(); }, true, {"keyring:b", "keyring:shared"}},
        {"deleted, then Cancel", [](Page& p, QWidget* w) { Select(w, 0); p.DeleteSite(); }, false,
         {"keyring:a", "keyring:b", "keyring:shared"}},
        {"shared reference kept", [](Page& p, QWidget* w) { Select(w, 2); p.DeleteSite(); }, true,
         {"keyring:a", "keyring:b", "keyring:shared"}},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        SettingsScope scope(settings);
        settings.ftp.profiles = {Profile("one", "h1"), Profile("two", "h2"), Profile("three", "h3"), Profile("four", "h4")};
        // In the order of the profiles above. The last two are the same, so four profiles put only
        // three secrets into the store.
        const char* references[] = {"keyring:a", "keyring:b", "keyring:shared", "keyring:shared"};
        FakeStore store;
        for (size_t i = 0; i < 4; ++i) {
            settings.ftp.profiles[i].savePassword = true;
            settings.ftp.profiles[i].storedPassword = QString::fromLatin1(references[i]);
            store.secrets[QString::fromLatin1(references[i])] = QStringLiteral("pw");
        }
        Page page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        c.act(page, widget.get());
        c.ok ? page.Apply() : page.Cancel();
        // Only the keys are compared; the passwords are all the same here.
        std::set<QString> left;
        for (const auto& [key, password] : store.secrets)
            left.insert(key);
        EXPECT_EQ(left, c.left) << c.what;
    }
}

// First a rename and a deletion are cancelled, and neither the settings nor the file may change.
// Then the same steps are applied while a session made from the first profile is open.
TEST(OptionPageFtpProfile, CancelWritesNothingAndAnOpenSessionKeepsItsProfile)
{
    TestSupport::TempAppFolder folder;
    AppSettings settings;
    SettingsScope scope(settings);
    ASSERT_TRUE(LoadShippedConfig(folder, settings));
    settings.ftp.profiles = {Profile("one", "h1"), Profile("two", "h2")};
    // Saved first, so the bytes read next already contain both profiles and any later write by the
    // page would show as a difference.
    ASSERT_TRUE(settings.SaveConfig());
    const QByteArray before = TestSupport::ReadFile(folder.FilePath("config.xml"));
    // Made from an element of the list that Apply replaces further down, so it must not depend on
    // that element staying alive.
    auto session = std::make_shared<FtpSite>(settings.ftp.profiles[0]);
    {
        Page page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        Type(widget.get(), Page::kLabelId, QStringLiteral("changed"));
        page.DeleteSite();
        page.Cancel();
    }
    EXPECT_EQ(settings.ftp.profiles.size(), 2u);
    EXPECT_EQ(TestSupport::ReadFile(folder.FilePath("config.xml")), before);

    // Renamed and the list replaced while the session is open.
    Page page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    Type(widget.get(), Page::kLabelId, QStringLiteral("renamed"));
    page.DeleteSite();
    page.Apply();
    // Neither the new label nor the deletion reaches the open session.
    EXPECT_EQ(session->Info().label, QStringLiteral("one"));
    EXPECT_EQ(session->Info().host, QStringLiteral("h1"));
}

// Validate accepts an absolute path that is a folder or doesn't exist yet, and an empty field. A
// refusal has to tell the user why, in exactly one box.
TEST(OptionPageFtpProfile, ATypedCacheFolderIsAFullPathToAFolderOrToNothingYet)
{
    TestSupport::TempAppFolder folder;
    const QString file = folder.FilePath("file.txt");
    // The file must really exist, or its path would count as a folder not made yet and be
    // accepted.
    ASSERT_TRUE(TestSupport::WriteFile(file, "x"));
    // For "new/cache" the parent folder is missing as well, and the path is still taken.
    const struct {
        const char* what;
        QString typed;
        bool taken;
    } cases[] = {
        {"an existing folder", folder.Path(), true},
        {"a folder not made yet", folder.FilePath("new/cache"), true},
        {"empty: the default", QString(), true},
        {"relative", QStringLiteral("cache"), false},
        {"a file", file, false},
    };
    for (const auto& c : cases) {
        AppSettings settings;
        SettingsScope scope(settings);
        QStringList boxes;
        {
            const TestSupport::MessageCapture capture(Platform::IdOk);
            Page page;
            std::unique_ptr<QWidget> widget(page.Build(nullptr));
            auto* field = SiteControl<QLineEdit>(widget.get(), Page::kCacheRootId);
            // Set directly instead of typed, because sending no keys for the empty case would
            // leave the old content in the field.
            field->setText(c.typed);
            EXPECT_EQ(page.Validate(), c.taken) << c.what;
            // Read while the capture is still alive, as it ends with this block.
            boxes = capture.Texts();
        }
        EXPECT_EQ(boxes.size(), c.taken ? 0 : 1) << c.what;
        if (!c.taken) {
            // value(0) gives an empty string if no box came up, so the case fails with its name
            // instead of reading past the list.
            EXPECT_TRUE(boxes.value(0).startsWith(QStringLiteral("The local cache path"))) << c.what;
        }
    }
}
