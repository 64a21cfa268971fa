// A site profile in use by a session: the profile's values, the clear password of the current
// connection, the client for its protocol and the mapping between server paths and the cache folder.
#pragma once

#include "core/settings/SettingsFtp.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CFTPClient;

class FtpSite : public std::enable_shared_from_this<FtpSite> {
public:
    // Asks the user for the site's password; nullopt when cancelled. Runs on the UI thread.
    using PasswordPrompt = std::function<std::optional<QString>(const FTPSiteInfo& site)>;

    // Made on the UI thread: it takes the FTP time-out of the settings.
    explicit FtpSite(FTPSiteInfo info);

    const FTPSiteInfo& Info() const { return m_info; }
    // Names the profile in the locations of its documents and in what the user reads about them:
    // "label (scheme://user@host:port)".
    static QString KeyOf(const FTPSiteInfo& info);
    // The cache folder for the given cache root (see FTPSiteInfo::UpdateCachePath).
    void UpdateCachePath(const QString& cacheRoot);

    // A new client for the profile's protocol; null, with the reason in error when asked for, for an
    // unknown protocol or when the remote-client module cannot be loaded (the first call loads it).
    std::unique_ptr<CFTPClient> CreateClient(QString* error = nullptr);

    // The clear password of this connection: from the secret store when the profile saves it, else
    // asked once per connection (both clients of a session share the answer). From any thread.
    QString GetPassword();
    // The next connection asks again (for the password and the key's passphrase).
    void ResetSessionPassword();
    // The passphrase of the profile's private key, asked once per connection when the key needs one and
    // never saved; nullopt when cancelled. Apart from the password: it never goes to the server.
    std::optional<QString> GetPassphrase();
    // A passphrase the key refused: the next try asks again.
    void ForgetPassphrase();
    // The user's answer to a question of the server's login other than the password (a verification
    // code); nullopt when cancelled. Never kept. From any thread.
    std::optional<QString> AskServerQuestion(const QString& question, bool echo);
    // The text of that question: which site asks, then the server's own words.
    static QString ServerQuestionText(const FTPSiteInfo& info, const QString& question);

    // Makes the cache root and the site's folder below it private folders; false with the reason.
    bool PrepareCache(const QString& cacheRoot, QString& error);
    // The cache copy of a server path; nullopt when it would lie outside the cache folder.
    std::optional<QString> RemoteToLocalPath(const QString& serverPath) const;
    // The server path of a file inside the cache folder; nullopt for any other file.
    std::optional<QString> LocalToRemotePath(const QString& localPath) const;

    // The time-out in seconds (the settings' FTP time-out).
    int timeoutSeconds;

    // The prompt in effect: the one set, or the program's password dialog.
    static void SetPasswordPrompt(PasswordPrompt prompt);
    // The same for the key's passphrase.
    static void SetPassphrasePrompt(PasswordPrompt prompt);
    // The same for the server's other login questions.
    using QuestionPrompt = std::function<std::optional<QString>(const FTPSiteInfo& site, const QString& question, bool echo)>;
    static void SetQuestionPrompt(QuestionPrompt prompt);
    // Reads the saved password of a profile; nullopt when none is stored.
    using SavedPasswordReader = std::function<std::optional<QString>(const FTPSiteInfo& site)>;
    static void SetSavedPasswordReader(SavedPasswordReader reader);

private:
    FTPSiteInfo m_info;
    std::mutex m_promptLock;     // held by the thread that asks; never taken by the UI thread
    std::mutex m_passwordLock;   // guards the value only
    std::optional<QString> m_sessionPassword;
    std::optional<QString> m_sessionPassphrase;
};
