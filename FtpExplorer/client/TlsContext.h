// The TLS client settings of one FTP session: TLS 1.2 or later, the server certificate verified
// against the roots the owner's hooks load, and the host name.
#pragma once

#include "FtpExplorer/client/FtpTlsHooks.h"

#include <QByteArray>
#include <QString>

class TlsContext {
public:
    TlsContext() = default;
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    // Makes a fresh context and lets the hooks prepare it; false with the reason when OpenSSL cannot
    // or the hooks refuse. The hooks then judge every handshake made from it.
    bool Create(FtpTlsHooks& hooks, QString& error);
    void Free();
    bool IsReady() const { return m_context != nullptr; }
    // A connection object that checks the certificate against the host (a name or an IP literal).
    SSL* NewConnection(const QByteArray& host, QString& error) const;
    // The hooks' verdict on a completed handshake: true when the server is accepted.
    bool AcceptsPeer(SSL* connection, X509* certificate, long verifyResult) const;

private:
    SSL_CTX* m_context = nullptr;
    FtpTlsHooks* m_hooks = nullptr;
};

// Why a server certificate failed OpenSSL's verification, in words for the user: not valid for this
// host, expired, not valid yet, or not trusted.
QString CertificateProblemText(long verifyResult, const QByteArray& host);

// The texts of every error queued in OpenSSL for this thread, "; "-joined; the queue is emptied.
QString TakeOpenSslErrors();
