// The update check against a TLS server on 127.0.0.1: answers, limits and the certificate check.
#include "frame/about/UpdateCheck.h"

#include "core/util/AppGlobals.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers every request with one status line and body, then closes.
class LoopbackVersionServer {
public:
    // The socket work runs on the Qt event loop of the test's own thread, so the server answers
    // only while the test waits, as Check() does.
    LoopbackVersionServer(const QByteArray& status, const QByteArray& body) : m_status(status), m_body(body)
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(Certificate());
        QFile keyFile(TestSupport::FixturePath(QStringLiteral("tls/loopback.key")));
        keyFile.open(QIODevice::ReadOnly);
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        m_server.setSslConfiguration(config);
        // The signal comes once a connection is queued, which for QSslServer is after the TLS
        // handshake, so Serve() takes an encrypted socket. A client that rejects the certificate
        // gets no HTTP answer.
        QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, [this] { Serve(); });
        // Port 0 lets the system choose a free port, which Url() reads back, so servers made one
        // after another need no fixed number.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    static QSslCertificate Certificate()
    {
        // A missing or unreadable file gives an empty list, and value(0) then a null certificate
        // instead of an out-of-range access.
        return QSslCertificate::fromPath(TestSupport::FixturePath(QStringLiteral("tls/loopback.crt"))).value(0);
    }
    QUrl Url() const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1/version.txt").arg(m_server.serverPort()));
    }

private:
    void Serve()
    {
        QTcpSocket* socket = m_server.nextPendingConnection();
        // A request may arrive in several pieces, so the bytes are gathered in a buffer that the
        // handler owns and that goes away with the socket's connection.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            // The blank line ends the request's headers; until it has arrived there is nothing to
            // answer.
            if (!request->contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 " + m_status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                          QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
            // Closes only after the bytes still waiting have been written, so the body is not cut
            // off.
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QSslServer m_server;
    QByteArray m_status;
    QByteArray m_body;
};

// What the presenter was handed, kept so that a test can look at the silent flag beside the
// answer.
struct PresentedAnswer {
    UpdateAnswer answer;
    bool silent = false;
};

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The version a reply is measured against: a body of 2.4.1 is then the latest build and
        // 2.5.0 a new one.
        ProductVersion = QStringLiteral("2.4.1");
        m_previousUrl = CUpdateCheck::VersionUrl();
        m_previousSsl = CUpdateCheck::SslConfiguration();
        // Records the answer instead of showing it. The lambda holds this fixture, so TearDown()
        // must put the previous presenter back before the fixture is gone.
        m_previousPresenter = CUpdateCheck::SetPresenter([this](const UpdateAnswer& answer, bool silent) {
            presented = PresentedAnswer{answer, silent};
        });
    }
    void TearDown() override
    {
        CUpdateCheck::SetVersionUrl(m_previousUrl);
        CUpdateCheck::SetSslConfiguration(m_previousSsl);
        CUpdateCheck::SetPresenter(m_previousPresenter);
    }

    // Runs one check against the URL and waits for its answer.
    UpdateAnswer Check(const QUrl& url, bool trustLoopback, bool silent)
    {
        // The URL and TLS settings are shared by the whole class, so both are set before Start().
        CUpdateCheck::SetVersionUrl(url);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        // Adding the server's own certificate as an authority is what lets its handshake pass;
        // with trustLoopback false the default authorities decide.
        if (trustLoopback)
            config.addCaCertificate(LoopbackVersionServer::Certificate());
        CUpdateCheck::SetSslConfiguration(config);
        std::optional<UpdateAnswer> answer;
        CUpdateCheck::Start(silent, [&answer](const UpdateAnswer& a) { answer = a; });
        EXPECT_TRUE(UiWait::Until([&answer] { return answer.has_value(); }));
        // After a timeout the expectation above has already failed, and a default answer is
        // returned so that the caller can go on.
        return answer.value_or(UpdateAnswer());
    }

    std::optional<PresentedAnswer> presented;

private:
    QUrl m_previousUrl;
    QSslConfiguration m_previousSsl;
    CUpdateCheck::Presenter m_previousPresenter;
};

TEST(VersionReplyTest, OnlyAVersionShapedStartOfTheBodyCounts)
{
    // Trailing white space and whatever follows a NUL are dropped, but a leading letter, further
    // words or 40 digits give no version. The explicit length 11 keeps the NUL inside the literal.
    // Five characters and 595 spaces make 600 bytes and still count, while a digit after 511
    // spaces, the 512th byte, does not.
    const struct {
        QByteArray body;
        QString version;
    } cases[] = {
        {"2.4.1", "2.4.1"},
        {"2.4.1\r\n", "2.4.1"},
        {"2.5.0-beta2 \t\n", "2.5.0-beta2"},
        {QByteArray("2.6\0garbage", 11), "2.6"},
        {"<html><body>Not found</body></html>", ""},
        {"", ""},
        {"v2.4", ""},
        {"2.4 and more words", ""},
        {QByteArray(40, '1'), ""},
        {"2.4.1" + QByteArray(595, ' '), "2.4.1"},
        {QByteArray(511, ' ') + "2", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionFromReply(c.body), c.version) << c.body.left(40).toStdString();
}

TEST(VersionReplyTest, AnythingButStatus200IsAFailure)
{
    EXPECT_EQ(JudgeVersionReply(200, "2.4.1\n", "2.4.1").kind, UpdateAnswer::Latest);
    EXPECT_EQ(JudgeVersionReply(200, "2.4.2", "2.4.1").kind, UpdateAnswer::NewBuild);
    // The body alone would mean a new build; the status overrules it.
    EXPECT_EQ(JudgeVersionReply(404, "2.4.2", "2.4.1").kind, UpdateAnswer::Failed);
    EXPECT_EQ(JudgeVersionReply(500, "2.4.1", "2.4.1").kind, UpdateAnswer::Failed);
}

TEST_F(UpdateCheckTest, AnswersFromTheServer)
{
    // The 404 page mentions 2.5.0 and must still fail, and 600 sevens fail in spite of status 200
    // because they are no version.
    const struct {
        QByteArray status;
        QByteArray body;
        bool silent;
        UpdateAnswer::Kind kind;
        QString version;
    } cases[] = {
        {"200 OK", "2.4.1\r\n", false, UpdateAnswer::Latest, "2.4.1"},
        {"200 OK", "2.5.0", false, UpdateAnswer::NewBuild, "2.5.0"},
        {"200 OK", "2.5.0", true, UpdateAnswer::NewBuild, "2.5.0"},
        {"404 Not Found", "<html><body>2.5.0 is not here</body></html>", false, UpdateAnswer::Failed, ""},
        {"200 OK", "2.4.1" + QByteArray(595, ' '), false, UpdateAnswer::Latest, "2.4.1"},
        {"200 OK", QByteArray(600, '7'), true, UpdateAnswer::Failed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.toStdString() + " " + c.body.left(20).toStdString());
        LoopbackVersionServer server(c.status, c.body);
        // Without this, the answer of the case before would satisfy the check below.
        presented.reset();
        const UpdateAnswer answer = Check(server.Url(), true, c.silent);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.version, c.version);
        // There is no further wait here: the presenter must have been called by the time Check()
        // returns.
        ASSERT_TRUE(presented.has_value());
        EXPECT_EQ(presented->silent, c.silent);
    }
}

TEST_F(UpdateCheckTest, AnUntrustedCertificatePlainHttpOrAnUnknownHostGetsNoAnswer)
{
    // The version is newer than 2.4.1, so a check that got through would report a new build, not a
    // failure.
    LoopbackVersionServer server("200 OK", "9.9.9");
    EXPECT_EQ(Check(server.Url(), false, false).kind, UpdateAnswer::Failed);
    QUrl plain = server.Url();
    // Only the scheme changes. The certificate is trusted here, so it cannot be the reason for the
    // failure.
    plain.setScheme(QStringLiteral("http"));
    EXPECT_EQ(Check(plain, true, false).kind, UpdateAnswer::Failed);
    presented.reset();
    // The .invalid domain is reserved and never resolves, so the failure comes from the name
    // lookup.
    EXPECT_EQ(Check(QUrl(QStringLiteral("https://version.quilldex.invalid/version.txt")), true, true).kind,
              UpdateAnswer::Failed);
    ASSERT_TRUE(presented.has_value());
    EXPECT_TRUE(presented->silent);
}

TEST(UpdatePresenterTest, SilentChecksTellNothingButANewBuild)
{
    // An empty list means that no message may appear.
    const struct {
        UpdateAnswer::Kind kind;
        bool silent;
        QStringList messages;
    } cases[] = {
        {UpdateAnswer::Latest, false, {"You are using the latest build!"}},
        {UpdateAnswer::Latest, true, {}},
        {UpdateAnswer::Failed, false, {"Failed to get version information from website!"}},
        {UpdateAnswer::Failed, true, {}},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so Texts() holds only the messages of that case.
        TestSupport::MessageCapture capture;
        UpdateAnswer answer;
        answer.kind = c.kind;
        CUpdateCheck::Present(answer, c.silent);
        EXPECT_EQ(capture.Texts(), c.messages);
    }
}

} // namespace
