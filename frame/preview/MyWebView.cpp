// The HTML preview pane.
#include "frame/preview/MyWebView.h"

#include "core/document/Document.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/Log.h"
#include "frame/preview/HtmlPreview.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// Pages up to this size go in directly with their base address; Chromium refuses larger inline content.
constexpr qint64 kInlinePreviewLimit = 1536 * 1024;
constexpr int kStatusPartMessage = 0;

} // namespace

CMyWebView::CMyWebView(CDocument* doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_findBar = new QWidget(this);
    auto* findLayout = new QHBoxLayout(m_findBar);
    findLayout->setContentsMargins(2, 2, 2, 2);
    m_findEdit = new QLineEdit(m_findBar);
    m_findEdit->setPlaceholderText(QStringLiteral("Find in page"));
    auto* previous = new QToolButton(m_findBar);
    previous->setText(QStringLiteral("Previous"));
    auto* next = new QToolButton(m_findBar);
    next->setText(QStringLiteral("Next"));
    auto* close = new QToolButton(m_findBar);
    close->setText(QStringLiteral("Close"));
    findLayout->addWidget(m_findEdit, 1);
    findLayout->addWidget(previous);
    findLayout->addWidget(next);
    findLayout->addWidget(close);
    layout->addWidget(m_findBar);
    m_findBar->hide();
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { FindInPage(false); });
    connect(previous, &QToolButton::clicked, this, [this] { FindInPage(true); });
    connect(next, &QToolButton::clicked, this, [this] { FindInPage(false); });
    connect(close, &QToolButton::clicked, m_findBar, &QWidget::hide);
}

CMyWebView::~CMyWebView() = default;

QWebEngineView* CMyWebView::Browser()
{
    if (m_browser != nullptr)
        return m_browser;
    // Chromium refuses to start its sandbox as root.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    m_browser = new QWebEngineView(this);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_browser, 1);
    QWebEnginePage* page = m_browser->page();
    connect(page, &QWebEnginePage::linkHovered, this, &CMyWebView::OnStatusTextChange);
    connect(page, &QWebEnginePage::titleChanged, this, &CMyWebView::OnTitleChange);
    connect(page, &QWebEnginePage::urlChanged, this, &CMyWebView::OnCommandStateChange);
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        OnCommandStateChange();
        OnStatusTextChange(QString());
        emit loadDone(ok);
    });
    return m_browser;
}

void CMyWebView::Navigate(const QUrl& url)
{
    m_home = url;
    Browser()->load(url);
}

void CMyWebView::ShowCopy(const QString& copyPath, const QString& baseFolder, const QString& charset)
{
    QFile copy(copyPath);
    if (copy.size() > kInlinePreviewLimit || !copy.open(QIODevice::ReadOnly)) {
        LogW(1, "Previewing the copy itself: %ls", qUtf16Printable(copyPath));
        Navigate(QUrl::fromLocalFile(copyPath));
        return;
    }
    const QUrl base = QUrl::fromLocalFile(baseFolder.endsWith(QLatin1Char('/')) ? baseFolder : baseFolder + QLatin1Char('/'));
    m_home = QUrl::fromLocalFile(copyPath);
    const QString mime = charset.isEmpty() ? QStringLiteral("text/html") : QStringLiteral("text/html;charset=") + charset;
    Browser()->setContent(copy.readAll(), mime, base);
}

void CMyWebView::GoBack()
{
    if (m_browser != nullptr)
        m_browser->back();
}

void CMyWebView::GoForward()
{
    if (m_browser != nullptr)
        m_browser->forward();
}

void CMyWebView::Refresh()
{
    if (m_browser != nullptr)
        m_browser->reload();
}

void CMyWebView::Stop()
{
    if (m_browser != nullptr)
        m_browser->stop();
}

void CMyWebView::GoHome()
{
    if (!m_home.isEmpty())
        Browser()->load(m_home);
}

void CMyWebView::NavigateBlank()
{
    Browser()->setUrl(QUrl(QStringLiteral("about:blank")));
}

void CMyWebView::ShowFindBar()
{
    m_findBar->show();
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

void CMyWebView::FindInPage(bool backward)
{
    if (m_browser == nullptr || m_findEdit->text().isEmpty())
        return;
    m_browser->findText(m_findEdit->text(), backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

void CMyWebView::OnStatusTextChange(const QString& text)
{
    m_status = text.isEmpty() ? QStringLiteral("Done") : text;
    Services::Frame().SetStatusText(kStatusPartMessage, m_status);
}

void CMyWebView::OnTitleChange(const QString& title)
{
    m_title = title;
    if (m_doc != nullptr) {
        // A page without a title of its own is named after its address: the document's name stands for it.
        QStringList ownNames;
        for (const QString& path : {m_doc->GetPathName(), m_doc->GetTempPathName()}) {
            if (path.isEmpty())
                continue;
            ownNames << path << QUrl::fromLocalFile(path).toString() << QFileInfo(path).fileName();
        }
        if (ownNames.contains(title) || title.startsWith(QLatin1String("data:")) || title.isEmpty())
            m_title = m_doc->GetFileName();
        UpdatePreviewTabTitle(m_doc);
    }
}

void CMyWebView::OnCommandStateChange()
{
    if (m_browser == nullptr)
        return;
    m_canGoBack = m_browser->history()->canGoBack();
    m_canGoForward = m_browser->history()->canGoForward();
}
