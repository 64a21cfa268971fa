// The program's own FTP engine (RFC 959, with RFC 4217 TLS): the control connection, passive and
// active data connections, listings and transfers, on POSIX sockets with poll time-outs.
#pragma once

#include "FtpExplorer/client/ActionDeadline.h"
#include "FtpExplorer/client/ListingParser.h"
#include "FtpExplorer/client/SocketConnection.h"
#include "FtpExplorer/client/TlsContext.h"
#include "FtpExplorer/client/WrittenFileWatch.h"

#include <QByteArray>

typedef struct ssl_session_st SSL_SESSION;
#include <QList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;

enum FtpError : int {
    FtpOk = 0,
    FtpTlsFailed = 1,         // "Operation failed."
    FtpBadGreeting = 2,
    FtpConnectFailed = 3,
    FtpLoginFailed = 4,
    FtpCommandRefused = 5,
    FtpDataConnectionFailed = 6,
    FtpAborted = 7,
    FtpLocalFileError = 8,
    FtpBadReply = 9,
    FtpNoResponse = 38,       // "There was no response."
    FtpTlsRefused = 142,      // "Server does not support SSL. Connection failed."
};

QString FtpErrorText(int code);

struct FtpReply {
    int code = 0;              // 0: no reply came
    QList<QByteArray> lines;
};

class FtpEngine {
public:
    enum FtpsMode { Plain = 0, ExplicitTls = 1, ImplicitTls = 2 };
    using ReplyObserver = std::function<void(const FtpReply& reply)>;
    // Called with the bytes moved so far; false stops the transfer.
    using Progress = std::function<bool(uint64_t done)>;
    // Gives the password when the server asks for one: only after the TLS set-up has passed.
    using PasswordSource = std::function<QByteArray()>;

    FtpEngine();
    ~FtpEngine();
    FtpEngine(const FtpEngine&) = delete;
    FtpEngine& operator=(const FtpEngine&) = delete;

    void SetFTPSMode(int mode) { m_ftpsMode = mode; }
    void SetPassive(bool passive) { m_passive = passive; }
    void SetTimeouts(int connectMs, int ioMs) { m_connectTimeoutMs = connectMs; m_ioTimeoutMs = ioMs; }
    // The TLS policy of every connection; the engine's own base policy until set.
    void SetTlsHooks(FtpTlsHooks* hooks) { m_hooks = hooks ? hooks : &m_baseHooks; }
    void SetAbortFlag(const std::atomic<bool>* flag);
    // The running action's time: every wait is cut to what is left of it, and every answer of the
    // server renews it. Without one each wait has the whole time-out.
    // A wait renews it while the connection it waits on still moves (SocketConnection).
    void SetDeadline(ActionDeadline* deadline)
    {
        m_deadline = deadline;
        m_control.SetDeadline(deadline);
    }
    void SetReplyObserver(ReplyObserver observer) { m_observer = std::move(observer); }
    // Told, on another thread, when the server has closed the control connection and the engine closed
    // its end (PeerCloseWatch): a session the server ended while idle.
    void SetClosedObserver(std::function<void()> observer) { m_control.CloseWithPeer(true, std::move(observer)); }
    // What a read of a file's size on a connection of its own found: the size, or none; refused when that
    // connection cannot tell (its login or the size refused), so that asking there again is of no use.
    struct SideSize {
        std::optional<int64_t> size;
        bool refused = false;
    };
    // Reads the size of a file on a connection of its own, within the time given.
    using SizeReader = std::function<SideSize(const QByteArray& path, int withinMs)>;
    // While an upload's final reply is awaited and its connections show nothing, the file's size on the
    // server is read with it now and then (WrittenFileWatch): its growth is the server's work, which
    // renews the wait, and the upload's progress. Where it cannot be read (an account that logs in once),
    // or without a reader, the server is asked for the transfer's status on the control connection
    // (STAT) instead, and the growth of the byte count it answers is the sign.
    void SetSizeReader(SizeReader reader) { m_sizeReader = std::move(reader); }
    // While above 0, the server of a new connection has this long to greet it (its TLS set-up included):
    // a stopped server's system accepts the connection, but nothing greets it.
    void SetGreetingWithin(int ms) { m_greetingWithinMs = ms; }

    // Connects, sets up TLS, logs in and protects the data channel; an FtpError.
    int FTPConnect(const QByteArray& host, int port, const QByteArray& user, const PasswordSource& password,
                   const QByteArray& account = QByteArray());
    int FTPConnect(const QByteArray& host, int port, const QByteArray& user, const QByteArray& password);
    // Says goodbye (when connected) and closes both connections.
    void Quit();
    bool IsConnected() const { return m_control.IsOpen(); }
    // True when the server has closed the control connection, as far as it shows without reading.
    bool ControlEnded() const { return m_control.PeerEnded(); }
    // The text of the last failure.
    const QString& LastErrorText() const { return m_errorText; }
    // Why the control connection went under a step (the server closed it, no reply came); empty while open.
    const QString& ClosedBecause() const { return m_closedBecause; }
    // Puts back the text of a failure that later steps (a check on a new connection) must not replace.
    void KeepErrorText(const QString& text) { m_errorText = text; }

    // A reply, or what is drained unasked, beyond this is no FTP reply: the connection is given up.
    static constexpr qsizetype MaxReplyBytes = 1024 * 1024;
    // "Service not available, closing control connection": the server goes, the command was not done.
    static constexpr int ClosingReplyCode = 421;

    // Sends one command and reads its reply. No reply (code 0) leaves the connection closed: whatever
    // came late would be taken as the answer to the next command.
    FtpReply Command(const QByteArray& command, qsizetype maxReplyBytes = MaxReplyBytes);
    int ChangeDirectory(const QByteArray& path);
    int List(const QByteArray& parameters, std::vector<ListingEntry>& entries);
    // The lines of the last listing that were of no known format: their count and the first of them.
    int UnknownListingLines() const { return m_unknownListingLines; }
    const QByteArray& FirstUnknownListingLine() const { return m_firstUnknownListingLine; }
    // The listing entry of the path itself (a file or a link, not a folder's content); nullopt when
    // the listing does not give exactly that one entry.
    std::optional<ListingEntry> Entry(const QByteArray& path);
    std::optional<int64_t> Size(const QByteArray& path);
    // The permission bits of a file as its listing gives them; nullopt when it is missing, not a plain
    // file or the listing has no modes.
    std::optional<int> FileMode(const QByteArray& path);
    // "SITE CHMOD" with the bits in octal.
    int ChangeMode(const QByteArray& path, int mode);
    int ReceiveFile(const QByteArray& path, QIODevice& out, const Progress& progress);
    // The progress counts the bytes the server has read, as far as the connection shows.
    int SendFile(QIODevice& in, const QByteArray& path, const Progress& progress);
    // True when the last upload failed only for want of the server's final reply, the server having
    // acknowledged every byte and the end: it may still be writing them, and the control connection was
    // left with a QUIT, which lets it finish.
    bool SentWholeUnanswered() const { return m_sentWholeUnanswered; }
    // The size the last upload's file had on the server when last read while its reply was awaited, and
    // whether it was read at all.
    std::optional<int64_t> LastWrittenSize() const { return m_writtenSize; }
    bool WrittenSizeAsked() const { return m_writtenSizeAsked; }
    // True when the server answered a status request during the last upload: its silence after that
    // was its own, and no other connection would tell more.
    bool StatusAnswered() const { return m_status.answered; }
    int Delete(const QByteArray& path);
    int MakeDirectory(const QByteArray& path);
    int RemoveDirectory(const QByteArray& path);
    int Rename(const QByteArray& from, const QByteArray& to);
    // FtpOk for any reply, a refusal included; else why none came.
    int Noop();
    int SetBinary();
    // True after SetBinary until the next connection ("TYPE A" at login).
    bool IsBinary() const { return m_binary; }
    // Reads and drops what is already waiting on the control connection: false, with the connection
    // closed, when the server has closed it or said it closes it (a 421), as servers do with an idle session.
    bool DrainPending();
    // True once a command sent since ForgetDelivered may have reached the server: sent, and not refused
    // with a 421 by a server that closes the connection. Until then the server did nothing of what was asked.
    bool Delivered() const { return m_delivered; }
    void ForgetDelivered() { m_delivered = false; }
    // True when the command of the last transfer or listing reached the server (whatever it answered).
    bool TransferCommandSent() const { return m_transferCommandSent; }
    // True when the last data connection resumed the control connection's TLS session.
    bool DataSessionReused() const { return m_dataReused; }

private:
    int Fail(int code, const QString& text);
    // What a wait the time-out ended says, naming the site's time-out.
    QString TimedOutText(int timeoutMs) const;
    // A failed TLS handshake: the time-out when it ended the wait, else the error.
    int FailTls(bool timedOut, const QString& error);
    // The waits a step may make: the time-outs, cut to what is left of the action's time.
    int IoWaitMs() const { return m_deadline ? m_deadline->Bound(m_ioTimeoutMs) : m_ioTimeoutMs; }
    int ConnectWaitMs() const { return m_deadline ? m_deadline->Bound(m_connectTimeoutMs) : m_connectTimeoutMs; }
    // The server answered (a reply, a block of a transfer): the action's time starts again.
    void Answered()
    {
        if (m_deadline)
            m_deadline->Answered();
    }
    // The failure of the last command that got no reply: time-out, closed connection or no FTP reply.
    int FailNoReply();
    // A data connection's send or receive that failed (SocketConnection's result): stopped, timed out (said
    // so, with the site's time-out), or the connection failed.
    int FailData(long why, bool sending);
    // Why ReadReply found no reply: the line that was no FTP reply (null when none came) or an endless one.
    void NoteNoReply(const QByteArray& notAReply, bool endless);
    // Closes the control connection under a step; every later step of the session says why. While an
    // upload's last byte is out, the server is told QUIT first and nothing of the connection is cut: a
    // server writing the file in place finishes it.
    void CloseControl(const QString& why);
    int SimpleCommand(const QByteArray& command);
    // A reply renews the action's time unless told not to (an answer that need not show work).
    FtpReply ReadReply(qsizetype maxBytes = MaxReplyBytes, bool renews = true);
    // The final reply of an upload whose last byte is out; the answers to status requests sent meanwhile
    // are taken on the way, in whichever order the server gives them.
    FtpReply ReadFinalReply();
    // Sends a status request on the control connection unless one is awaited, was refused or is not due.
    void AskStatus(int withinMs);
    // True when the reply answers the awaited status request (its count taken, or a refusal).
    bool TakeStatusAnswer(const FtpReply& reply);
    // False when no line end came in time or within maxLength bytes; m_lastReceive tells why.
    bool ReadLine(QByteArray& line, qsizetype maxLength);
    int OnControlConnected(const QByteArray& host);
    int SetDataProtection();
    // Opens the data connection for the command and reads its preliminary reply.
    int OpenData(const QByteArray& command, SocketConnection& data);
    // Closes the data connection and reads the final reply. After an upload the data connection is
    // half-closed and kept while the reply is awaited: the wait lasts while the server still reads.
    int FinishData(SocketConnection& data, int transferResult, bool sent = false);
    // Closes a data connection at the end of a transfer, keeping its TLS session for the next one.
    void CloseData(SocketConnection& data);
    int AcceptActive(int listener, SocketConnection& data);
    // Hands every received block to the sink until the server closes the connection or the sink fails.
    int ReceiveData(SocketConnection& data, const std::function<int(const char*, long)>& sink);

    SocketConnection m_control;
    SSL_SESSION* m_dataSession = nullptr;   // the newest session of a data connection, to resume next
    TlsContext m_tls;
    QByteArray m_host;
    QByteArray m_buffer;
    int m_ftpsMode = Plain;
    bool m_passive = true;
    bool m_protected = false;
    bool m_dataReused = false;
    bool m_binary = false;
    bool m_sentWholeUnanswered = false;
    // The server holds an upload's every byte and its reply is awaited: see CloseControl.
    bool m_lastByteOut = false;
    int m_connectTimeoutMs = 5000;
    int m_ioTimeoutMs = 30000;
    int m_listener = -1;
    int m_greetingWithinMs = 0;
    FtpTlsHooks m_baseHooks;
    FtpTlsHooks* m_hooks = &m_baseHooks;
    QString m_errorText;
    int m_noReplyCode = FtpNoResponse;
    QString m_noReplyText;
    QString m_closedBecause;   // why the control connection went under a step; empty after a new connection
    bool m_delivered = false;
    bool m_lastDelivered = false;   // of the last command
    bool m_transferCommandSent = false;
    long m_lastReceive = 0;
    int m_unknownListingLines = 0;
    QByteArray m_firstUnknownListingLine;
    const std::atomic<bool>* m_abort = nullptr;
    ActionDeadline* m_deadline = nullptr;
    ReplyObserver m_observer;
    SizeReader m_sizeReader;
    // The status requests of the running upload.
    struct StatusRequests {
        std::optional<WrittenFileWatch> count;   // the bytes the server says it took, read at growing intervals
        bool awaited = false;
        bool refused = false;
        bool answered = false;
        std::function<void()> grew;
    } m_status;
    std::optional<int64_t> m_writtenSize;
    bool m_writtenSizeAsked = false;
};
