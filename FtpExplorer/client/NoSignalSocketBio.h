// The OpenSSL transport of the TLS connections: a socket that never raises SIGPIPE.
#pragma once

typedef struct bio_st BIO;

// A BIO on the connected socket that sends with MSG_NOSIGNAL: a write to a peer that has gone fails
// with EPIPE, which the caller reports, instead of a signal that would end the process. The socket
// stays open when the BIO goes; null when OpenSSL could not make it.
BIO* NewNoSignalSocketBio(int fd);
