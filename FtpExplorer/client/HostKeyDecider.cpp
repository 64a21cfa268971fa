// Whether to trust an unknown SFTP server key.
#include "FtpExplorer/client/HostKeyDecider.h"

#include "platform/MessageBox.h"
#include "platform/UiThread.h"

namespace {

// Gets a yes or no about a server key, from a replaceable callback or from a message box. The
// callback sits in one function-local static shared by the whole process: SetHostKeyDecider
// replaces it and AskAboutHostKey tests it on each call, so an empty one leads to the box.
HostKeyDecider& Decider()
{
    static HostKeyDecider decider;
    return decider;
}

} // namespace

void SetHostKeyDecider(HostKeyDecider decider)
{
    Decider() = std::move(decider);
}

bool AskAboutHostKey(const QString& siteLabel, const QString& host, int port, const QString& keyType, const QString& fingerprint)
{
    if (Decider())
        return Platform::CallOnUi([&] { return Decider()(host, port, keyType, fingerprint); });
    Platform::MessageBoxRequest question;
    question.caption = QStringLiteral("Unknown Host Key");
    // The last three texts go in with one arg call, so a "%4" inside a site label stays as it is.
    question.text = QStringLiteral("The server %1 (port %2) of site %3 is not known yet. The fingerprint of its %4 host key is\n%5\n\n"
                                   "Trust this key and connect?")
                        .arg(host)
                        .arg(port)
                        .arg(siteLabel, keyType, fingerprint);
    question.buttons = Platform::MessageButtons::YesNo;
    question.icon = Platform::MessageIcon::Question;
    // Enter alone never trusts a key.
    question.defaultButton = Platform::IdNo;
    return Platform::ShowMessageBox(question) == Platform::IdYes;
}
