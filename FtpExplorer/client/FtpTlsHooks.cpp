// The base TLS policy of an FTP engine.
#include "FtpExplorer/client/FtpTlsHooks.h"

#include <openssl/x509.h>

int FtpTlsHooks::OnConfigureSSLContext(SSL_CTX*)
{
    return 0;
}

int FtpTlsHooks::OnVerifyCertificate(SSL*, X509* certificate, long verifyResult)
{
    return certificate && verifyResult == X509_V_OK ? 0 : 1;
}
