// The HTML preview pane.
#include "frame/preview/MyWebView.h"

#include "core/document/Document.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/Log.h"
#include "frame/preview/HtmlPreview.h"
#include "frame/preview/PreviewModule.h"
#include "platform/FileNameBytes.h"
#include "platform/FileUrl.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pages up to this size go in directly with their base address; Chromium refuses larger inline content.
constexpr qint64 kInlinePreviewLimit = 1536 * 1024;
constexpr int kStatusPartMessage = 0;

} // namespace

// Builds only the find bar and leaves it hidden. The browser is not made here but by Browser(),
// which adds it to the same layout below the bar.
CMyWebView::CMyWebView(CDocument* doc, const PreviewModule* module, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_module(module)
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
    // Closing only hides the bar, so the last search text is still there, selected, when
    // ShowFindBar brings it back.
    connect(close, &QToolButton::clicked, m_findBar, &QWidget::hide);
}

CMyWebView::~CMyWebView()
{
    // The browser reports to this pane: it goes first, while the pane is whole.
    delete m_browserWidget;
}

IPreviewBrowser* CMyWebView::Browser()
{
    // The widget pointer decides whether a browser exists, because it clears itself when the
    // widget is destroyed while m_browser would keep its old value. In that case a new browser is
    // made below.
    if (m_browserWidget != nullptr)
        return m_browser;
    m_browser = nullptr;
    const PreviewModule& module = m_module != nullptr ? *m_module : ProgramPreviewModule();
    // A failure is not remembered, so each later call tries again and tells the user again.
    if (module.create == nullptr) {
        ShowMessageText(MessageError, module.error);
        return nullptr;
    }
    IPreviewBrowser::Events events;
    events.linkHovered = [this](const QString& text) { OnStatusTextChange(text); };
    events.titleChanged = [this](const QString& title) { OnTitleChange(title); };
    events.urlChanged = [this] { OnCommandStateChange(); };
    // The back and forward states are refreshed before loadDone goes out, so its receivers read
    // current values.
    events.loadFinished = [this](bool ok) {
        OnCommandStateChange();
        OnStatusTextChange(QString());
        emit loadDone(ok);
    };
    // m_browserWidget is not set until create returns. An event raised during the call therefore
    // finds no live browser, and OnCommandStateChange reports false for both directions.
    IPreviewBrowser* browser = module.create(kPreviewBrowserVersion, this, events);
    if (browser == nullptr) {
        ShowMessageText(MessageError,
                        QStringLiteral("The HTML preview cannot be shown: the HTML preview module belongs to another build."));
        return nullptr;
    }
    m_browser = browser;
    m_browserWidget = browser->Widget();
    // The cast relies on the constructor having installed a QVBoxLayout. Stretch 1 gives the page
    // the height that the find bar leaves.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_browserWidget, 1);
    return m_browser;
}

void CMyWebView::Navigate(const QUrl& url)
{
    // The address is kept even when no browser can be made, so CurrentUrl reports it and GoHome
    // can try it again.
    m_home = url;
    if (IPreviewBrowser* browser = Browser())
        browser->Load(url);
}

void CMyWebView::ShowFile(const QString& path)
{
    Navigate(LocalFileAddress(path));
}

void CMyWebView::ShowCopy(const QString& copyPath, const QString& baseFolder, const QString& charset)
{
    // Addresses carry the names' own bytes: a folder that is not UTF-8 still gives the page its images.
    QFile copy(copyPath);
    QString reason;
    // The size is asked only once the file is open. The limit itself, 1572864 bytes, still goes in
    // directly; one byte more, or a failed open, loads the copy by its address, without the base
    // folder and charset given here.
    if (!OpenRegularFile(copy, reason) || copy.size() > kInlinePreviewLimit) {
        LogW(1, "Previewing the copy itself: %ls", qUtf16Printable(ShownFileName(copyPath)));
        ShowFile(copyPath);
        return;
    }
    // Relative links replace whatever follows the last slash of the base. From "/docs/site" the
    // link "a.png" would lead to "/docs/a.png"; with the slash added it leads to
    // "/docs/site/a.png".
    const QUrl base = LocalFileAddress(baseFolder.endsWith(QLatin1Char('/')) ? baseFolder : baseFolder + QLatin1Char('/'));
    m_home = LocalFileAddress(copyPath);
    // An empty charset leaves the parameter out; "UTF-8" gives "text/html;charset=UTF-8".
    const QString mime = charset.isEmpty() ? QStringLiteral("text/html") : QStringLiteral("text/html;charset=") + charset;
    if (IPreviewBrowser* browser = Browser())
        browser->SetContent(copy.readAll(), mime, base);
}

void CMyWebView::GoBack()
{
    // LiveBrowser is used here, as in the other commands on a loaded page, so that a command does
    // not start a browser just to do nothing in it.
    if (IPreviewBrowser* browser = LiveBrowser())
        browser->Back();
}

void CMyWebView::GoForward()
{
    if (IPreviewBrowser* browser = LiveBrowser())
        browser->Forward();
}

void CMyWebView::Refresh()
{
    if (IPreviewBrowser* browser = LiveBrowser())
        browser->Reload();
}

void CMyWebView::Stop()
{
    if (IPreviewBrowser* browser = LiveBrowser())
        browser->Stop();
}

void CMyWebView::GoHome()
{
    // Unlike GoBack, this may make the browser, but only when there is an address to load.
    if (IPreviewBrowser* browser = !m_home.isEmpty() ? Browser() : nullptr)
        browser->Load(m_home);
}

void CMyWebView::NavigateBlank()
{
    // m_home is left alone, so GoHome still returns to the document after the blank page.
    if (IPreviewBrowser* browser = Browser())
        browser->Load(QUrl(QStringLiteral("about:blank")));
}

void CMyWebView::ShowFindBar()
{
    m_findBar->show();
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

void CMyWebView::FindInPage(bool backward)
{
    IPreviewBrowser* browser = LiveBrowser();
    // An empty search text is ignored, as is a search before the browser exists.
    if (browser != nullptr && !m_findEdit->text().isEmpty())
        browser->FindText(m_findEdit->text(), backward);
}

void CMyWebView::TriggerPageAction(IPreviewBrowser::PageAction action)
{
    if (IPreviewBrowser* browser = LiveBrowser())
        browser->TriggerAction(action);
}

void CMyWebView::OnStatusTextChange(const QString& text)
{
    // Empty text stands for "Done"; the loadFinished handler passes it to replace what was shown
    // during loading.
    m_status = text.isEmpty() ? QStringLiteral("Done") : text;
    Services::Frame().SetStatusText(kStatusPartMessage, m_status);
}

void CMyWebView::OnTitleChange(const QString& title)
{
    m_title = title;
    if (m_doc != nullptr) {
        // A page without a title of its own is named after its address: the document's name stands for it.
        QStringList ownNames;
        // The temporary path counts as well, because an untitled or modified document is shown
        // from its private copy, and that copy's name must not become the title.
        for (const QString& path : {m_doc->GetPathName(), m_doc->GetTempPathName()}) {
            if (path.isEmpty())
                continue;
            // The engine names a page by its address's last part, stray bytes percent-encoded.
            const QString name = QFileInfo(path).fileName();
            // Collects the spellings a title may take when it is only an address: the full path,
            // two forms of the file URL, the bare name and the encoded name. For "my page.html"
            // the last is "my%20page.html".
            ownNames << path << QString::fromLatin1(LocalFileUrl(path)) << QUrl::fromLocalFile(path).toString() << name
                     << QString::fromLatin1(FileNameToBytes(name).toPercentEncoding());
        }
        // Content handed over directly can be titled by its data: address, which names no file, so
        // the prefix is tested separately.
        if (ownNames.contains(title) || title.startsWith(QLatin1String("data:")) || title.isEmpty())
            m_title = m_doc->GetFileName();
        // m_title has to be final here, since the tab's title is read back through PreviewTitle.
        // Without a document the page's title is kept as it came.
        UpdatePreviewTabTitle(m_doc);
    }
}

void CMyWebView::OnCommandStateChange()
{
    const IPreviewBrowser* browser = LiveBrowser();
    // The answers are stored for CanGoBack and CanGoForward, so reading the command states does
    // not ask the browser. Without a live browser both are false.
    m_canGoBack = browser != nullptr && browser->CanGoBack();
    m_canGoForward = browser != nullptr && browser->CanGoForward();
}
