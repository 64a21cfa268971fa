// The inside and outside previews.
#include "frame/preview/HtmlPreview.h"

#include "core/document/Document.h"
#include "core/util/Log.h"
#include "frame/commands/CommandStates.h"
#include "frame/commands/IFrameHost.h"
#include "frame/preview/MyWebView.h"
#include "frame/splitview/SplitView.h"
#include "platform/CurrentFolder.h"
#include "platform/FileNameBytes.h"
#include "platform/FileUrl.h"

#include <QDir>
#include <QUrl>

namespace {

// Shows a document as a web page, either in its split view or in an external browser. Both ways
// start with PreviewFile, and an empty result ends them. ShowHtmlPreview gives the pane either the
// document's own file or a private copy with its base folder and charset, and switches the view
// only after that. PreviewInBrowser starts a process with the file's URL instead. The remaining
// functions find the pane, pass its title to the tab or report its state to the commands.
QString CopyCharset(const CDocument& doc)
{
    const QString encoding = doc.GetEncoding();
    // "ANSI" and any name that starts with "UTF-8", whatever its case or suffix, are announced as
    // UTF-8; other encoding names pass unchanged.
    if (encoding.compare(QLatin1String("ANSI"), Qt::CaseInsensitive) == 0 || encoding.startsWith(QLatin1String("UTF-8"), Qt::CaseInsensitive))
        return QStringLiteral("UTF-8");
    return encoding;
}

} // namespace

QString PreviewFile(CDocument& doc)
{
    if (!doc.IsUntitled() && !doc.IsModified())
        return doc.GetPathName();
    // Any result but 1 counts as a failed save and ends the preview. The temporary path is read
    // only after success.
    if (doc.Save(QString(), true, QStringLiteral("html")) != 1)
        return QString();
    return doc.GetTempPathName();
}

QString PreviewBaseFolder(const CDocument& doc)
{
    const QString folder = doc.IsUntitled() ? QString() : doc.GetDirectory();
    return folder.isEmpty() ? CurrentFolderPath() : folder;
}

CMyWebView* PreviewPane(CSplitView& page)
{
    // The cast gives null both for a page without a web view and for one of another class; either
    // way a new pane is set.
    if (auto* pane = qobject_cast<CMyWebView*>(page.GetWebView()))
        return pane;
    auto* pane = new CMyWebView(page.GetDocument());
    page.SetWebView(pane);
    return pane;
}

CMyWebView* ShownPreview(CDocument* doc)
{
    CSplitView* page = doc != nullptr ? CSplitView::Of(doc, 0) : nullptr;
    if (page == nullptr || page->ShownView() != CSplitView::PreviewKind)
        return nullptr;
    return qobject_cast<CMyWebView*>(page->GetWebView());
}

int ShowHtmlPreview(CDocument& doc)
{
    CSplitView* page = CSplitView::Of(&doc, 0);
    if (page == nullptr || doc.IsHexMode())
        return 1;
    // A second call switches back to the text, without saving a copy or reloading the pane.
    if (page->ShownView() == CSplitView::PreviewKind) {
        page->SetView(CSplitView::TextKind);
        UpdatePreviewTabTitle(&doc);
        return 1;
    }
    const QString file = PreviewFile(doc);
    if (file.isEmpty())
        return 1;
    CMyWebView* pane = PreviewPane(*page);
    // Without the preview module the text stays shown; the pane has told the user.
    if (pane->Browser() == nullptr)
        return 1;
    // PreviewFile returns the document's own path only when it is saved and unmodified, so a
    // different path means a private copy.
    if (file == doc.GetPathName())
        pane->ShowFile(file);
    else
        pane->ShowCopy(file, PreviewBaseFolder(doc), CopyCharset(doc));
    page->SetView(CSplitView::PreviewKind);
    // This has to follow SetView: PreviewTitle stays empty until the preview is the shown view.
    UpdatePreviewTabTitle(&doc);
    return 1;
}

QString PreviewTitle(CDocument* doc)
{
    const CMyWebView* pane = ShownPreview(doc);
    return pane != nullptr ? pane->GetTitle() : QString();
}

void UpdatePreviewTabTitle(CDocument* doc)
{
    // The main window that holds the document's page.
    const CSplitView* page = doc != nullptr ? CSplitView::Of(doc, 0) : nullptr;
    // If the page's window is not a frame host, the cast gives null and no tab is updated.
    if (auto* frame = page != nullptr ? dynamic_cast<IFrameHost*>(page->window()) : nullptr)
        frame->UpdateTabTitle(doc);
}

bool PreviewInBrowser(CDocument& doc, const BrowserItem& browser)
{
    if (browser.browserPath.isEmpty())
        return false;
    const QString file = PreviewFile(doc);
    if (file.isEmpty())
        return false;
    if (!StartDetachedProcess(browser.browserPath, {QString::fromLatin1(LocalFileUrl(file))})) {
        ShowMessage(MessageError, "Failed to start the browser:\n%ls", qUtf16Printable(ShownFileName(browser.browserPath)));
        return false;
    }
    return true;
}

void FillPreviewState(const CSplitView& page, CommandSnapshot& snapshot)
{
    snapshot.previewShown = page.ShownView() == CSplitView::PreviewKind;
    // Without a pane the back and forward fields keep the values the caller gave them.
    if (const auto* pane = qobject_cast<const CMyWebView*>(page.GetWebView())) {
        snapshot.browserCanGoBack = pane->CanGoBack();
        snapshot.browserCanGoForward = pane->CanGoForward();
    }
}
