// Whether to trust an SFTP server's key that the known-hosts store does not hold.
#pragma once

#include <QString>
#include <functional>

// Decides on the UI thread; the key type is as known-hosts files name it ("ssh-ed25519"), the
// fingerprint is "SHA256:...".
using HostKeyDecider = std::function<bool(const QString& host, int port, const QString& keyType, const QString& fingerprint)>;
// Replaces the question to the user (null restores it).
void SetHostKeyDecider(HostKeyDecider decider);
// From any thread: the decider's answer, or the user's when none is set (the question names the site by
// its label).
bool AskAboutHostKey(const QString& siteLabel, const QString& host, int port, const QString& keyType, const QString& fingerprint);
