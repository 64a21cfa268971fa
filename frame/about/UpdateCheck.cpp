// The update check.
#include "frame/about/UpdateCheck.h"

#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "frame/about/UpdateDlg.h"

#include <QApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace {

// A reply this large is no version file; reading stops there.
constexpr qint64 kUpdateReplyCap = 64 * 1024;
constexpr int kUpdateTransferTimeoutMs = 30000;
constexpr int kSilentCheckDelayMs = 10000;

// The environment is read once, at the first call; after that only SetVersionUrl changes the
// address. A variable that is set but empty gives an empty URL, whose scheme is not https, so the
// check then fails without a request.
QUrl& VersionUrlSlot()
{
    // QUILLDEX_UPDATE_URL points the check elsewhere (the tests keep it on this machine).
    static QUrl url(qEnvironmentVariableIsSet("QUILLDEX_UPDATE_URL")
                        ? qEnvironmentVariable("QUILLDEX_UPDATE_URL")
                        : QStringLiteral("https://www.quilldex.org/version.txt"));
    return url;
}

QSslConfiguration& SslConfigSlot()
{
    static QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    return config;
}

// Never holds an empty function: it starts as Present, and SetPresenter puts Present back when
// given an empty one. OnFinished relies on this and calls it without a test.
CUpdateCheck::Presenter& PresenterSlot()
{
    static CUpdateCheck::Presenter presenter = &CUpdateCheck::Present;
    return presenter;
}

} // namespace

// Trims before matching, so a body of "2.1.0\r\n" gives "2.1.0", while leading white space, an
// HTML page or more than 32 characters give an empty string.
QString VersionFromReply(const QByteArray& body)
{
    QByteArray text = body.left(kVersionReplyLimit);
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    while (!text.isEmpty() && QChar::isSpace(static_cast<unsigned char>(text.back())))
        text.chop(1);
    static const QRegularExpression versionShape(QStringLiteral("^[0-9][0-9A-Za-z.\\-]{0,31}$"));
    const QString version = QString::fromUtf8(text);
    return versionShape.match(version).hasMatch() ? version : QString();
}

// The two early returns leave kind at its default, Failed. The versions are compared as text for
// equality, with no ordering: running "3.1" against a published "3.1.0" is NewBuild.
UpdateAnswer JudgeVersionReply(int httpStatus, const QByteArray& body, const QString& running)
{
    UpdateAnswer answer;
    if (httpStatus != 200)
        return answer;
    answer.version = VersionFromReply(body);
    if (answer.version.isEmpty())
        return answer;
    answer.kind = answer.version == running ? UpdateAnswer::Latest : UpdateAnswer::NewBuild;
    return answer;
}

QString NewBuildMessage(const QString& running, const QString& latest)
{
    return QStringLiteral("Found a new build:\n\nYour current version is: %1\n\nThe latest version is: %2\n")
        .arg(running, latest);
}

QUrl CUpdateCheck::VersionUrl()
{
    return VersionUrlSlot();
}

// Takes any address; the https test is made in the constructor, which copies the URL, so a change
// reaches only checks started later.
void CUpdateCheck::SetVersionUrl(const QUrl& url)
{
    VersionUrlSlot() = url;
}

QSslConfiguration CUpdateCheck::SslConfiguration()
{
    return SslConfigSlot();
}

void CUpdateCheck::SetSslConfiguration(const QSslConfiguration& config)
{
    SslConfigSlot() = config;
}

CUpdateCheck::Presenter CUpdateCheck::SetPresenter(Presenter presenter)
{
    Presenter previous = PresenterSlot();
    PresenterSlot() = presenter ? std::move(presenter) : Presenter(&CUpdateCheck::Present);
    return previous;
}

void CUpdateCheck::Present(const UpdateAnswer& answer, bool silent)
{
    switch (answer.kind) {
    case UpdateAnswer::NewBuild: {
        CUpdateDlg dialog(NewBuildMessage(ProductVersion, answer.version));
        dialog.DoModal(MainWindowHandle);
        break;
    }
    case UpdateAnswer::Latest:
        if (!silent)
            ShowMessage(MessageInformation, "You are using the latest build!");
        break;
    case UpdateAnswer::Failed:
        if (!silent)
            ShowMessage(MessageInformation, "Failed to get version information from website!");
        break;
    }
}

CUpdateCheck* CUpdateCheck::Start(bool silent, std::function<void(const UpdateAnswer&)> done)
{
    return new CUpdateCheck(silent, std::move(done));
}

CUpdateCheck::CUpdateCheck(bool silent, std::function<void(const UpdateAnswer&)> done)
    : m_silent(silent), m_done(std::move(done))
{
    // Paired with the enabling in OnFinished: each way out of this constructor has to lead there,
    // or the command stays disabled.
    Services::Frame().EnableCommand(CommandId::CheckForUpdates, false);
    const QUrl url = VersionUrl();
    if (url.scheme() != QLatin1String("https")) {
        LogW(1, "Update check refused a non-https address: %ls", qUtf16Printable(url.toString()));
        // Queued, so that Start has returned its pointer before the failure is presented. m_reply
        // is still null then, which leaves the answer at Failed.
        QMetaObject::invokeMethod(this, &CUpdateCheck::OnFinished, Qt::QueuedConnection);
        return;
    }
    // Runs once per process and has to come before proxyForQuery, which would otherwise not ask
    // the system's settings.
    static const bool systemProxy = [] {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return true;
    }();
    Q_UNUSED(systemProxy);
    // Without a proxy the host is looked up first: on a machine that cannot find it (offline) the request
    // would load the TLS library for nothing. Through a proxy the proxy looks it up.
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    const bool direct = proxies.isEmpty() || proxies.first().type() == QNetworkProxy::NoProxy;
    if (!direct || !QHostAddress(url.host()).isNull()) {
        SendRequest(url);
        return;
    }
    // Passing this as the context ties the callback to the object's life and thread. After a
    // lookup error no reply exists, so OnFinished reports Failed.
    QHostInfo::lookupHost(url.host(), this, [this, url](const QHostInfo& host) {
        if (host.error() == QHostInfo::NoError) {
            SendRequest(url);
            return;
        }
        LogW(1, "Update check failed: %ls", qUtf16Printable(host.errorString()));
        OnFinished();
    });
}

void CUpdateCheck::SendRequest(const QUrl& url)
{
    m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Pragma", "no-cache");
    request.setSslConfiguration(SslConfiguration());
    // A transfer that stalls for 30 seconds is aborted and ends in finished with an error, so the
    // command does not stay disabled.
    request.setTransferTimeout(kUpdateTransferTimeoutMs);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &CUpdateCheck::OnReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &CUpdateCheck::OnFinished);
}

// Counts all bytes but keeps only the first 512: chunks of 400 and 300 bytes leave 400 + 112 in
// m_body and 700 in m_received.
void CUpdateCheck::OnReadyRead()
{
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    if (m_body.size() < kVersionReplyLimit)
        m_body += chunk.left(kVersionReplyLimit - m_body.size());
    // OnFinished also calls this method, for a reply that has ended and needs no abort. abort
    // emits finished, so OnFinished can run inside it and clear m_reply; nothing after it may use
    // m_reply.
    if (m_received > kUpdateReplyCap && m_reply->isRunning())
        m_reply->abort();
}

void CUpdateCheck::OnFinished()
{
    UpdateAnswer answer;
    if (m_reply != nullptr) {
        OnReadyRead();
        if (m_reply->error() == QNetworkReply::NoError) {
            // Qt reports statuses such as 404 as errors, which go to the log branch; the test for
            // 200 in JudgeVersionReply catches others, such as 204.
            const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            answer = JudgeVersionReply(status, m_body, ProductVersion);
        } else {
            LogW(1, "Update check failed: %ls", qUtf16Printable(m_reply->errorString()));
        }
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // The presenter may run a dialog's event loop: this object goes only after it returned.
    PresenterSlot()(answer, m_silent);
    // Comes after the presenter, so the command stays disabled while the update dialog is open.
    Services::Frame().EnableCommand(CommandId::CheckForUpdates, true);
    if (m_done)
        m_done(answer);
    deleteLater();
}

void StartUpdateCheck(bool silent)
{
    if (!silent) {
        CUpdateCheck::Start(false);
        return;
    }
    // The host lookup starts a pool of threads and the system proxy query a thread of its own: the
    // silent check waits until the new window has long been idle.
    QTimer::singleShot(kSilentCheckDelayMs, qApp, [] { CUpdateCheck::Start(true); });
}
