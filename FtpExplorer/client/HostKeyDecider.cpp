// Whether to trust an unknown SFTP server key.
#include "FtpExplorer/client/HostKeyDecider.h"

#include "platform/UiThread.h"

#include <QMessageBox>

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
    return Platform::CallOnUi([&] {
        const QString text = QStringLiteral("The server %1 (port %2) is not known yet. Its host key fingerprint is\n%3\n\n"
                                            "Trust this key and connect?")
                                 .arg(host).arg(port).arg(fingerprint);
        return QMessageBox::question(nullptr, QStringLiteral("Unknown Host Key"), text) == QMessageBox::Yes;
    });
}
