// The TLS client settings of one FTP session: TLS 1.2 or later, the server certificate verified
// against the system's roots (plus an optional CA file) and the host name.
#pragma once

#include <QByteArray>
#include <QString>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

class TlsContext {
public:
    TlsContext() = default;
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    // Makes a fresh context; false with the reason when OpenSSL cannot.
    bool Create(const QString& caFile, QString& error);
    void Free();
    bool IsReady() const { return m_context != nullptr; }
    // A connection object that checks the certificate against the host (a name or an IP literal).
    SSL* NewConnection(const QByteArray& host, QString& error) const;

private:
    SSL_CTX* m_context = nullptr;
};

// The texts of every error queued in OpenSSL for this thread, "; "-joined; the queue is emptied.
QString TakeOpenSslErrors();
