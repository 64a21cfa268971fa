// The OpenSSL transport of the TLS connections: a socket that never raises SIGPIPE.
#include "FtpExplorer/client/NoSignalSocketBio.h"

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <openssl/bio.h>
#include <sys/socket.h>

namespace {

int Descriptor(BIO* bio)
{
    // The data pointer holds the descriptor's number itself, not an address, so there is nothing
    // to free with the BIO.
    return static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio)));
}

bool MayRetry(int error)
{
    return error == EAGAIN || error == EINTR;   // EWOULDBLOCK is EAGAIN here
}

int Write(BIO* bio, const char* data, int length)
{
    // A retry flag left from an earlier call would make a hard failure such as EPIPE look like a
    // mere wait.
    BIO_clear_retry_flags(bio);
    const ssize_t sent = send(Descriptor(bio), data, static_cast<size_t>(length), MSG_NOSIGNAL);
    if (sent < 0 && MayRetry(errno))
        BIO_set_retry_write(bio);
    return static_cast<int>(sent);
}

int Read(BIO* bio, char* buffer, int size)
{
    BIO_clear_retry_flags(bio);
    const ssize_t got = recv(Descriptor(bio), buffer, static_cast<size_t>(size), 0);
    if (got < 0 && MayRetry(errno))
        BIO_set_retry_read(bio);
    else if (got == 0)
        BIO_set_flags(bio, BIO_FLAGS_IN_EOF);   // the peer closed: a TLS reader tells it from an error
    return static_cast<int>(got);
}

long Control(BIO* bio, int command, long, void* pointer)
{
    switch (command) {
    case BIO_C_GET_FD:
        if (pointer)
            *static_cast<int*>(pointer) = Descriptor(bio);
        return Descriptor(bio);
    case BIO_CTRL_EOF:
        // Clearing the retry flags leaves this one set, so the end stays known after the read that
        // found it.
        return BIO_test_flags(bio, BIO_FLAGS_IN_EOF) != 0 ? 1 : 0;
    // Nothing is buffered here, so a flush has succeeded already; answering 0, as for unknown
    // commands, would fail the TLS handshake.
    case BIO_CTRL_FLUSH:
    case BIO_CTRL_DUP:
        return 1;
    default:
        return 0;
    }
}

int Create(BIO* bio)
{
    // Zero is a valid descriptor, so -1 stands for none until NewNoSignalSocketBio stores the real
    // one; with init 0 OpenSSL refuses reads and writes meanwhile.
    BIO_set_data(bio, reinterpret_cast<void*>(intptr_t{-1}));
    BIO_set_init(bio, 0);
    return 1;
}

// The socket belongs to its connection, which closes it.
int Destroy(BIO* bio)
{
    return bio ? 1 : 0;
}

// One method table serves all the BIOs made here. The set-up runs once, so if it fails, every
// later NewNoSignalSocketBio returns null too.
BIO_METHOD* Method()
{
    static BIO_METHOD* method = nullptr;
    static std::once_flag made;
    std::call_once(made, [] {
        method = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR, "socket without SIGPIPE");
        if (method
            && (BIO_meth_set_write(method, Write) != 1 || BIO_meth_set_read(method, Read) != 1
                || BIO_meth_set_ctrl(method, Control) != 1 || BIO_meth_set_create(method, Create) != 1
                || BIO_meth_set_destroy(method, Destroy) != 1)) {
            BIO_meth_free(method);
            method = nullptr;
        }
    });
    return method;
}

} // namespace

BIO* NewNoSignalSocketBio(int fd)
{
    BIO_METHOD* method = Method();
    BIO* bio = method ? BIO_new(method) : nullptr;
    if (!bio)
        return nullptr;
    BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
    BIO_set_init(bio, 1);
    return bio;
}
