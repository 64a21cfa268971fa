// A site profile in use by a session.
#include "FtpExplorer/sites/FtpSite.h"

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/FtpPathUtils.h"
#include "FtpExplorer/client/RemoteClientModule.h"
#include "FtpExplorer/sites/CacheFolder.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "platform/UiThread.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <map>

namespace {

// Holds one profile for a session, answers its login prompts, creates its client and maps paths to
// and from its cache folder. A password is sought in the session's value, then, for a profile that
// saves it, in the installed reader and the answers of this run, and last from a prompt: the
// installed callback or the input dialog here. m_promptLock is held over that whole search, so two
// clients asking at once cause one prompt, while m_passwordLock covers just the reads and writes
// of the kept values.
std::optional<QString> AskSecret(const QString& caption, const QString& label, bool echo = false)
{
    // Capturing by reference works because CallOnUi hands back the lambda's result, so the locals
    // outlive the dialog.
    return Platform::CallOnUi([&]() -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(nullptr, caption, label, echo ? QLineEdit::Normal : QLineEdit::Password,
                                                   QString(), &ok);
        // Only a cancel gives nullopt; an empty text confirmed with OK is an answer.
        if (!ok)
            return std::nullopt;
        return text;
    });
}

std::optional<QString> AskPassword(const FTPSiteInfo& site)
{
    // Two sites of one account are told apart by their labels, and by their ports and protocols.
    return AskSecret(QStringLiteral("Password Required"), QStringLiteral("Please input your password\n") + FtpSite::KeyOf(site));
}

std::optional<QString> AskPassphrase(const FTPSiteInfo& site)
{
    return AskSecret(QStringLiteral("Passphrase Required"),
                     QStringLiteral("Please input the passphrase of the private key\n%1\nfor %2").arg(site.keyFile, FtpSite::KeyOf(site)));
}

// Made on first use and returned by reference, so that SetPasswordPrompt can assign it. While it
// is empty, GetPassword falls back to AskPassword.
FtpSite::PasswordPrompt& Prompt()
{
    static FtpSite::PasswordPrompt prompt;
    return prompt;
}

FtpSite::PasswordPrompt& PassphrasePrompt()
{
    static FtpSite::PasswordPrompt prompt;
    return prompt;
}

FtpSite::QuestionPrompt& ServerQuestionPrompt()
{
    static FtpSite::QuestionPrompt prompt;
    return prompt;
}

// While no reader is installed this function is empty, and GetPassword must test it before the
// call: calling an empty std::function throws.
FtpSite::SavedPasswordReader& SavedReader()
{
    static FtpSite::SavedPasswordReader reader;
    return reader;
}

// Saved passwords that no secret store could give: asked once per run of the program, never written.
std::mutex runPasswordsLock;
// Use it only with runPasswordsLock held: the map is shared by all sites, and the locks of a
// single FtpSite do not cover it.
std::map<QString, QString>& RunPasswords()
{
    static std::map<QString, QString> passwords;
    return passwords;
}

// User u on host h and port 21 gives "u@h:21". The label is left out, so profiles that differ only
// in their label share one answer.
QString RunKey(const FTPSiteInfo& site)
{
    return site.user + u'@' + site.host + u':' + QString::number(site.port);
}

} // namespace

void FtpSite::SetPasswordPrompt(PasswordPrompt prompt)
{
    Prompt() = std::move(prompt);
}

void FtpSite::SetPassphrasePrompt(PasswordPrompt prompt)
{
    PassphrasePrompt() = std::move(prompt);
}

void FtpSite::SetQuestionPrompt(QuestionPrompt prompt)
{
    ServerQuestionPrompt() = std::move(prompt);
}

void FtpSite::SetSavedPasswordReader(SavedPasswordReader reader)
{
    SavedReader() = std::move(reader);
}

FtpSite::FtpSite(FTPSiteInfo info) : timeoutSeconds(Settings->ftp.timeout), m_info(std::move(info)) {}

QString FtpSite::KeyOf(const FTPSiteInfo& info)
{
    return QStringLiteral("%1 (%2)").arg(info.label, info.Account());
}

void FtpSite::UpdateCachePath(const QString& cacheRoot)
{
    m_info.UpdateCachePath(cacheRoot);
}

std::unique_ptr<CFTPClient> FtpSite::CreateClient(QString* error)
{
    const RemoteClientModule& module = ProgramRemoteClientModule();
    // shared_from_this needs a site already owned by a shared_ptr and throws std::bad_weak_ptr
    // otherwise. A null function table means the module did not load, and the reason is then
    // module.error.
    std::unique_ptr<CFTPClient> client(module.functions ? module.functions->createClient(m_info.protocol, shared_from_this())
                                                        : nullptr);
    if (!client && error)
        *error = module.functions ? QStringLiteral("Unknown protocol %1.").arg(m_info.protocol) : module.error;
    return client;
}

QString FtpSite::GetPassword()
{
    // A second caller waits here and then finds the first one's answer in m_sessionPassword. The
    // UI thread must not wait on this lock, since the holder may itself be waiting for that thread
    // to show the dialog.
    std::lock_guard<std::mutex> prompting(m_promptLock);
    {
        // Held for this look only, so that ResetSessionPassword and ForgetPassphrase are not
        // blocked while a dialog is open.
        std::lock_guard<std::mutex> lock(m_passwordLock);
        if (m_sessionPassword)
            return *m_sessionPassword;
    }
    std::optional<QString> answer;
    if (m_info.savePassword && SavedReader())
        answer = SavedReader()(m_info);
    if (!answer && m_info.savePassword) {
        std::lock_guard<std::mutex> lock(runPasswordsLock);
        const auto it = RunPasswords().find(RunKey(m_info));
        if (it != RunPasswords().end())
            answer = it->second;
    }
    if (!answer) {
        answer = Prompt() ? Prompt()(m_info) : AskPassword(m_info);
        if (!answer)
            return QString();   // cancelled: the next connection asks again
        // Only a profile that saves its password has its answer kept for the run; for others it
        // lives in this object alone.
        if (m_info.savePassword) {
            std::lock_guard<std::mutex> lock(runPasswordsLock);
            RunPasswords()[RunKey(m_info)] = *answer;
        }
    }
    std::lock_guard<std::mutex> lock(m_passwordLock);
    m_sessionPassword = answer;
    return *answer;
}

void FtpSite::ResetSessionPassword()
{
    std::lock_guard<std::mutex> lock(m_passwordLock);
    m_sessionPassword.reset();
    m_sessionPassphrase.reset();
}

std::optional<QString> FtpSite::GetPassphrase()
{
    std::lock_guard<std::mutex> prompting(m_promptLock);
    {
        std::lock_guard<std::mutex> lock(m_passwordLock);
        if (m_sessionPassphrase)
            return m_sessionPassphrase;
    }
    // Neither the saved reader nor the run's answers are consulted, so a passphrase comes from the
    // session's value or from the user.
    std::optional<QString> answer = PassphrasePrompt() ? PassphrasePrompt()(m_info) : AskPassphrase(m_info);
    std::lock_guard<std::mutex> lock(m_passwordLock);
    // A cancel stores nullopt, the same state as nothing kept, so the next call asks again. A
    // confirmed empty passphrase is kept as an answer.
    m_sessionPassphrase = answer;
    return answer;
}

std::optional<QString> FtpSite::AskServerQuestion(const QString& question, bool echo)
{
    // Shares the lock of the other prompts, so a question waits until an open password or
    // passphrase prompt of this site is answered.
    std::lock_guard<std::mutex> prompting(m_promptLock);
    if (ServerQuestionPrompt())
        return ServerQuestionPrompt()(m_info, question, echo);
    return AskSecret(QStringLiteral("Login Question"), ServerQuestionText(m_info, question), echo);
}

QString FtpSite::ServerQuestionText(const FTPSiteInfo& info, const QString& question)
{
    // Two sites of one host are told apart by their labels, ports and protocols.
    return QStringLiteral("The server of %1 asks:\n%2").arg(KeyOf(info), question);
}

void FtpSite::ForgetPassphrase()
{
    std::lock_guard<std::mutex> lock(m_passwordLock);
    m_sessionPassphrase.reset();
}

bool FtpSite::PrepareCache(const QString& cacheRoot, QString& error)
{
    UpdateCachePath(cacheRoot);
    // The root goes first: when it is refused, && skips the site's folder, and error keeps the
    // root's reason.
    return PreparePrivateFolder(cacheRoot, error) && PreparePrivateFolder(m_info.cacheFolder, error);
}

std::optional<QString> FtpSite::RemoteToLocalPath(const QString& serverPath) const
{
    if (m_info.cacheFolder.isEmpty())
        return std::nullopt;
    return FtpCombineLocalPath(m_info.cacheFolder, serverPath);
}

std::optional<QString> FtpSite::LocalToRemotePath(const QString& localPath) const
{
    if (m_info.cacheFolder.isEmpty())
        return std::nullopt;
    const QString absolute = QDir::cleanPath(QFileInfo(localPath).absoluteFilePath());
    // Cleaned like the file's path, because the cut below counts characters: a trailing slash left
    // on the folder would shift it by one.
    const QString folder = QDir::cleanPath(m_info.cacheFolder);
    if (!PathIsInside(folder, absolute))
        return std::nullopt;
    // The extra 1 skips the separator: with folder "/c/s" and file "/c/s/pub/a.txt", mid(5) gives
    // "pub/a.txt", which is then joined to "/".
    return FtpJoinPath(QStringLiteral("/"), absolute.mid(folder.size() + 1));
}
