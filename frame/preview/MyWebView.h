// A document's HTML preview: a browser pane that reports its status text to the status bar, its title
// to the document's tab, and whether it can go back and forward.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "frame/preview/PreviewBrowser.h"

class CDocument;
class QLineEdit;
struct PreviewModule;

class CMyWebView : public QWidget {
    Q_OBJECT
public:
    // module: where the browser comes from; null for the module beside the executable.
    explicit CMyWebView(CDocument* doc, const PreviewModule* module = nullptr, QWidget* parent = nullptr);
    ~CMyWebView() override;

    CDocument* GetDocument() const { return m_doc; }
    void SetDocument(CDocument* doc) { m_doc = doc; }
    // The browser, made on first use (it loads the preview module and starts a browser process); null,
    // after telling the user, when the module is missing or unusable.
    IPreviewBrowser* Browser();

    // Loads an address (a file URL for a saved document).
    void Navigate(const QUrl& url);
    // Shows the file at the path, named by its own bytes.
    void ShowFile(const QString& path);
    // Shows a private copy of the document's text with the document's own folder as its base address,
    // so relative links and images resolve as they will once the file is saved.
    void ShowCopy(const QString& copyPath, const QString& baseFolder, const QString& charset);
    QUrl CurrentUrl() const { return m_home; }

    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    // Back to the page the preview was opened on.
    void GoHome();
    void NavigateBlank();
    // The find bar over the page (Find in preview mode).
    void ShowFindBar();
    // The clipboard, undo and select-all commands on the page.
    void TriggerPageAction(IPreviewBrowser::PageAction action);

    QString GetTitle() const { return m_title; }
    QString GetStatusText() const { return m_status; }
    bool CanGoBack() const { return m_canGoBack; }
    bool CanGoForward() const { return m_canGoForward; }

    // Browser events.
    void OnStatusTextChange(const QString& text);
    void OnTitleChange(const QString& title);
    void OnCommandStateChange();

signals:
    void loadDone(bool ok);

private:
    // The browser when one was made, without making one.
    IPreviewBrowser* LiveBrowser() const { return m_browserWidget != nullptr ? m_browser : nullptr; }
    void FindInPage(bool backward);

    CDocument* m_doc;
    const PreviewModule* m_module;
    // The browser is its own widget, a child of this pane; the pointer is cleared with the widget.
    IPreviewBrowser* m_browser = nullptr;
    QPointer<QWidget> m_browserWidget;
    QLineEdit* m_findEdit = nullptr;
    QWidget* m_findBar = nullptr;
    QUrl m_home;
    QString m_title;
    QString m_status;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
};
