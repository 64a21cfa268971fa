// Saved site passwords in the secret store.
#include "FtpExplorer/sites/SitePasswords.h"

#include "FtpExplorer/client/RemoteClientModule.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/sites/SecretStore.h"
#include "core/ids/MessageKinds.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/util/Log.h"

#include <QUuid>

namespace {

// Keeps site passwords out of the profiles: a profile holds a reference, made of this prefix and a
// key, and the secret store holds the password under that key. Save writes the store before it
// sets the reference; Read and Remove go from the reference back to the store. Older profiles hold
// enciphered text instead, which MigrateEnciphered deciphers and passes through Save. Install
// gives FtpSite a reader that handles both forms, so a profile works before and after its move.
const QString ReferencePrefix = QStringLiteral("keyring:");

// The clear text of an enciphered password; nullopt (logged) when the remote-client module, which
// holds the cipher, cannot be loaded.
std::optional<QString> Decipher(const QString& keyText, const QString& stored)
{
    const RemoteClientModule& module = ProgramRemoteClientModule();
    if (!module.functions) {
        LogW(1, "[FTP] An enciphered password cannot be read: %ls", qUtf16Printable(module.error));
        return std::nullopt;
    }
    return module.functions->decryptPassword(keyText, stored);
}

// Only for text that passed IsReference, as nothing is checked here: "keyring:ab12" loses the 8
// characters of the prefix and gives "ab12".
QString KeyOf(const QString& stored)
{
    return stored.mid(ReferencePrefix.size());
}

} // namespace

namespace SitePasswords {

bool IsReference(const QString& stored)
{
    // The bare prefix names no key, so it is no reference: its size of 8 is not greater than 8.
    return stored.startsWith(ReferencePrefix) && stored.size() > ReferencePrefix.size();
}

std::optional<QString> Read(const FTPSiteInfo& site)
{
    if (!IsReference(site.storedPassword))
        return std::nullopt;
    QString password;
    QString error;
    const SecretStore::Result result = SecretStore::Read(KeyOf(site.storedPassword), password, error);
    if (result == SecretStore::Result::Ok)
        return password;
    LogW(1, "[FTP] No saved password for %ls: %ls", qUtf16Printable(site.label), qUtf16Printable(error));
    return std::nullopt;
}

bool Save(FTPSiteInfo& site, const QString& password, QString& error)
{
    // A profile that has a reference keeps its key, so a changed password overwrites the old entry
    // instead of leaving it behind in the store.
    const QString key = IsReference(site.storedPassword) ? KeyOf(site.storedPassword)
                                                         : QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (SecretStore::Write(key, password, error) != SecretStore::Result::Ok) {
        // A reference left here would go on naming the entry of the earlier password.
        site.storedPassword.clear();
        return false;
    }
    site.storedPassword = ReferencePrefix + key;
    return true;
}

bool Remove(FTPSiteInfo& site, QString& error)
{
    if (!IsReference(site.storedPassword))
        return true;
    const SecretStore::Result result = SecretStore::Remove(KeyOf(site.storedPassword), error);
    // An entry that is already gone counts as removed; otherwise the profile could never lose its
    // reference.
    if (result != SecretStore::Result::Ok && result != SecretStore::Result::NotFound)
        return false;
    site.storedPassword.clear();
    return true;
}

bool MigrateEnciphered(FTPSettings& settings)
{
    const QString keyText = settings.PasswordKeyText();
    bool changed = false;
    QStringList stranded;
    for (FTPSiteInfo& site : settings.profiles) {
        if (site.storedPassword.isEmpty() || IsReference(site.storedPassword))
            continue;
        const std::optional<QString> clear = Decipher(keyText, site.storedPassword);
        if (!clear)
            continue;
        // Save clears the profile it is given when the store refuses, so it works on a copy and
        // the original keeps its enciphered text.
        FTPSiteInfo moved = site;
        moved.storedPassword.clear();
        QString error;
        if (!Save(moved, *clear, error)) {
            LogW(3, "[FTP] The password of %ls stays in the configuration file: %ls", qUtf16Printable(site.label),
                 qUtf16Printable(error));
            stranded.append(site.label);
            continue;
        }
        site.storedPassword = moved.storedPassword;
        changed = true;
    }
    if (!stranded.isEmpty())
        ShowMessageText(MessageError,
                        QStringLiteral("No secret store took the saved passwords of these sites: %1.\n\n"
                                       "They stay in config.xml, enciphered under a key built into the program, so "
                                       "anyone who can read that file can read them. Start a secret store (such as "
                                       "GNOME Keyring or KWallet) to move them there, or clear \"Save authentication "
                                       "password\" for these sites.")
                            .arg(stranded.join(QStringLiteral(", "))));
    return changed;
}

void Install()
{
    // The reader runs on FTP threads: it keeps the key text of the settings at installation.
    FtpSite::SetSavedPasswordReader([keyText = Settings->ftp.PasswordKeyText()](const FTPSiteInfo& site) -> std::optional<QString> {
        // On an FTP thread this read blocks until the UI thread has served it, so the UI thread
        // must keep its event loop running meanwhile.
        if (IsReference(site.storedPassword))
            return Read(site);
        // A profile not migrated yet (no store answered) still has its enciphered text.
        return site.storedPassword.isEmpty() ? std::nullopt : Decipher(keyText, site.storedPassword);
    });
}

} // namespace SitePasswords
