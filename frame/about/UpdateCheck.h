// The update check: fetches the published version over HTTPS and compares it with the running one.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

struct UpdateAnswer {
    enum Kind { Latest, NewBuild, Failed };
    Kind kind = Failed;
    QString version;  // the published version (NewBuild and Latest)
};

// At most this many bytes of the reply count; the rest is read and dropped.
constexpr int kVersionReplyLimit = 512;

// The version in a reply body: the first 512 bytes up to the first zero byte, trailing white space
// removed; empty when that is not version-shaped (a digit, then at most 31 letters, digits, "." or "-").
QString VersionFromReply(const QByteArray& body);
// Judges a finished reply against the running version: anything but status 200 with a version fails.
UpdateAnswer JudgeVersionReply(int httpStatus, const QByteArray& body, const QString& running);
// "Found a new build: ..." with the two versions.
QString NewBuildMessage(const QString& running, const QString& latest);

// One check in flight; deletes itself when it has reported.
class CUpdateCheck : public QObject {
    Q_OBJECT
public:
    // Tells the user (or, in silent mode, only about a new build); tests install their own.
    using Presenter = std::function<void(const UpdateAnswer& answer, bool silent)>;

    // Where the version file is; only https addresses are fetched.
    static QUrl VersionUrl();
    static void SetVersionUrl(const QUrl& url);
    // The TLS settings of the request: Qt's defaults with the system's certificates unless replaced.
    static QSslConfiguration SslConfiguration();
    static void SetSslConfiguration(const QSslConfiguration& config);
    static Presenter SetPresenter(Presenter presenter);
    // The shipped presenter: the update dialog, or an information box unless silent.
    static void Present(const UpdateAnswer& answer, bool silent);

    // Disables 40182, starts the request on the UI thread; the answer is presented and 40182 enabled
    // again when the reply ends. `done` (tests) runs after that.
    static CUpdateCheck* Start(bool silent, std::function<void(const UpdateAnswer&)> done = {});

private:
    CUpdateCheck(bool silent, std::function<void(const UpdateAnswer&)> done);
    void SendRequest(const QUrl& url);
    void OnReadyRead();
    void OnFinished();

    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_body;
    qint64 m_received = 0;
    bool m_silent;
    std::function<void(const UpdateAnswer&)> m_done;
};

// The silent check at start-up (its request made some seconds later) and the interactive one of
// "Check for Updates...".
void StartUpdateCheck(bool silent);
