// Whether to trust an unknown SFTP server key.
#include "FtpExplorer/client/HostKeyDecider.h"

#include "platform/MessageBox.h"
#include "platform/UiThread.h"

namespace {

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

bool AskAboutHostKey(const QString& host, int port, const QString& fingerprint)
{
    if (Decider())
        return Platform::CallOnUi([&] { return Decider()(host, port, fingerprint); });
    Platform::MessageBoxRequest question;
    question.caption = QStringLiteral("Unknown Host Key");
    question.text = QStringLiteral("The server %1 (port %2) is not known yet. Its host key fingerprint is\n%3\n\n"
                                   "Trust this key and connect?")
                        .arg(host).arg(port).arg(fingerprint);
    question.buttons = Platform::MessageButtons::YesNo;
    question.icon = Platform::MessageIcon::Question;
    // Enter alone never trusts a key.
    question.defaultButton = Platform::IdNo;
    return Platform::ShowMessageBox(question) == Platform::IdYes;
}
