// The TLS policy an FTP engine's owner sets for every connection of its session, control and data alike.
#pragma once

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;
typedef struct x509_st X509;

class FtpTlsHooks {
public:
    FtpTlsHooks() = default;
    virtual ~FtpTlsHooks() = default;
    FtpTlsHooks(const FtpTlsHooks&) = delete;
    FtpTlsHooks& operator=(const FtpTlsHooks&) = delete;

    // Prepares each new context before connections are made from it; 0 lets it be used. The base
    // trusts no root, so no certificate passes.
    virtual int OnConfigureSSLContext(SSL_CTX* context);
    // After each completed handshake, with the server's certificate (null when it sent none) and
    // OpenSSL's verification result: 0 accepts the server, 1 rejects it. The base rejects a missing
    // certificate and a failed verification.
    virtual int OnVerifyCertificate(SSL* connection, X509* certificate, long verifyResult);
};
