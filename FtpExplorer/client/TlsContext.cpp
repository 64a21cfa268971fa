// The TLS client settings of one FTP session.
#include "FtpExplorer/client/TlsContext.h"

#include <QFile>
#include <QHostAddress>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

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

TlsContext::~TlsContext()
{
    Free();
}

void TlsContext::Free()
{
    SSL_CTX_free(m_context);
    m_context = nullptr;
}

bool TlsContext::Create(const QString& caFile, QString& error)
{
    Free();
    m_context = SSL_CTX_new(TLS_client_method());
    if (!m_context) {
        error = TakeOpenSslErrors();
        return false;
    }
    SSL_CTX_set_min_proto_version(m_context, TLS1_2_VERSION);
    SSL_CTX_set_mode(m_context, SSL_MODE_AUTO_RETRY);
    SSL_CTX_set_verify(m_context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_session_cache_mode(m_context, SSL_SESS_CACHE_CLIENT);
    if (SSL_CTX_set_default_verify_paths(m_context) != 1)
        (void)TakeOpenSslErrors();
    if (!caFile.isEmpty() && SSL_CTX_load_verify_locations(m_context, QFile::encodeName(caFile).constData(), nullptr) != 1) {
        error = QStringLiteral("cannot load the CA file %1: %2").arg(caFile, TakeOpenSslErrors());
        Free();
        return false;
    }
    return true;
}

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
