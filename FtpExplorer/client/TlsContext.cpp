// The TLS client settings of one FTP session.
#include "FtpExplorer/client/TlsContext.h"

#include <QHostAddress>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

// Errors come off the queue oldest first. Draining all of them keeps a leftover from being
// reported with a later, unrelated failure.
QString TakeOpenSslErrors()
{
    QStringList texts;
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        texts.append(QString::fromLatin1(text));
    }
    return texts.join(QStringLiteral("; "));
}

// The two mismatch codes share a text because NewConnection checks either a name or an address. A
// code without its own case carries OpenSSL's reason in brackets.
QString CertificateProblemText(long verifyResult, const QByteArray& host)
{
    switch (verifyResult) {
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return QStringLiteral("The server certificate is not valid for this host (%1).").arg(QString::fromUtf8(host));
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return QStringLiteral("The server certificate has expired.");
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return QStringLiteral("The server certificate is not valid yet.");
    default:
        return QStringLiteral("The server certificate is not trusted (%1).")
            .arg(QString::fromUtf8(X509_verify_cert_error_string(verifyResult)));
    }
}

TlsContext::~TlsContext()
{
    Free();
}

// SSL_CTX_free accepts null, so this may run repeatedly or before Create. Connections already made
// hold their own reference to the context, but AcceptsPeer refuses them from here on.
void TlsContext::Free()
{
    SSL_CTX_free(m_context);
    m_context = nullptr;
    m_hooks = nullptr;
}

// The hooks are kept by pointer and must outlive their use here. m_hooks is set last, so a failed
// Create leaves neither a context nor hooks behind.
bool TlsContext::Create(FtpTlsHooks& hooks, QString& error)
{
    Free();
    m_context = SSL_CTX_new(TLS_client_method());
    if (!m_context) {
        error = TakeOpenSslErrors();
        return false;
    }
    SSL_CTX_set_min_proto_version(m_context, TLS1_2_VERSION);
    // A blocking read carries on after a record without application data, such as a TLS 1.3
    // session ticket, instead of returning early.
    SSL_CTX_set_mode(m_context, SSL_MODE_AUTO_RETRY);
    SSL_CTX_set_verify(m_context, SSL_VERIFY_PEER, nullptr);
    // OpenSSL does not pick a cached session for a client by itself; resuming one takes
    // SSL_set_session on the new connection.
    SSL_CTX_set_session_cache_mode(m_context, SSL_SESS_CACHE_CLIENT);
    if (hooks.OnConfigureSSLContext(m_context) != 0) {
        // The hook may refuse without queuing an OpenSSL error; the message then ends without a
        // colon.
        const QString reasons = TakeOpenSslErrors();
        error = QStringLiteral("the trusted certificates could not be loaded") + (reasons.isEmpty() ? QString() : QStringLiteral(": ") + reasons);
        Free();
        return false;
    }
    m_hooks = &hooks;
    return true;
}

bool TlsContext::AcceptsPeer(SSL* connection, X509* certificate, long verifyResult) const
{
    return m_hooks && m_hooks->OnVerifyCertificate(connection, certificate, verifyResult) == 0;
}

// The caller owns the returned object and releases it with SSL_free.
SSL* TlsContext::NewConnection(const QByteArray& host, QString& error) const
{
    if (!m_context) {
        error = QStringLiteral("no TLS context");
        return nullptr;
    }
    SSL* ssl = SSL_new(m_context);
    if (!ssl) {
        error = TakeOpenSslErrors();
        return nullptr;
    }
    QHostAddress literal;
    bool ok = false;
    // An address is matched against the certificate's IP entries and is not sent as SNI, which
    // carries only DNS names. A host name is set twice: for the check and for SNI.
    if (literal.setAddress(QString::fromUtf8(host))) {
        ok = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.constData()) == 1;
    } else {
        ok = SSL_set1_host(ssl, host.constData()) == 1 && SSL_ctrl(ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, const_cast<char*>(host.constData())) == 1;
    }
    if (!ok) {
        error = QStringLiteral("cannot set the host name to check: %1").arg(TakeOpenSslErrors());
        SSL_free(ssl);
        return nullptr;
    }
    return ssl;
}
