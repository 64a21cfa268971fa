// The preview module: the HTML preview's browser on Qt WebEngine, the one code that links the web engine.
#include "frame/preview/PreviewBrowser.h"

#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

#include <utility>

namespace {

// Puts a QWebEngineView behind the IPreviewBrowser interface, so callers drive it through virtual
// calls and need no web engine header. The exported factory at the end checks the interface
// version, prepares the environment and then builds the view. Commands go down to the view, its
// page or its history; the page's signals come back through the callbacks handed over at
// construction.
class WebEngineBrowser final : public QWebEngineView, public IPreviewBrowser {
public:
    WebEngineBrowser(QWidget* parent, const Events& events) : QWebEngineView(parent)
    {
        // The callbacks are tied to the page the view has now; a page set later would report
        // nothing. Empty ones are skipped, since calling an empty std::function throws.
        QWebEnginePage* view = page();
        if (events.linkHovered)
            connect(view, &QWebEnginePage::linkHovered, this, events.linkHovered);
        if (events.titleChanged)
            connect(view, &QWebEnginePage::titleChanged, this, events.titleChanged);
        if (events.urlChanged)
            connect(view, &QWebEnginePage::urlChanged, this, events.urlChanged);
        if (events.loadFinished)
            connect(view, &QWebEnginePage::loadFinished, this, events.loadFinished);
    }

    // Widget and interface are one object, so the interface pointer dies when the parent deletes
    // the widget.
    QWidget* Widget() override { return this; }
    void Load(const QUrl& url) override { load(url); }
    void SetContent(const QByteArray& bytes, const QString& mimeType, const QUrl& baseUrl) override
    {
        setContent(bytes, mimeType, baseUrl);
    }
    void Back() override { back(); }
    void Forward() override { forward(); }
    void Reload() override { reload(); }
    void Stop() override { stop(); }
    void FindText(const QString& text, bool backward) override
    {
        findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
    }
    void TriggerAction(PageAction action) override
    {
        static constexpr std::pair<PageAction, QWebEnginePage::WebAction> kActions[] = {
            {PageAction::Undo, QWebEnginePage::Undo}, {PageAction::Redo, QWebEnginePage::Redo},
            {PageAction::Cut, QWebEnginePage::Cut},   {PageAction::Copy, QWebEnginePage::Copy},
            {PageAction::Paste, QWebEnginePage::Paste}, {PageAction::SelectAll, QWebEnginePage::SelectAll},
        };
        // An action without a row in the table does nothing.
        for (const auto& [own, webAction] : kActions) {
            if (own == action)
                triggerPageAction(webAction);
        }
    }
    bool CanGoBack() const override { return history()->canGoBack(); }
    bool CanGoForward() const override { return history()->canGoForward(); }
    void RunJavaScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        page()->runJavaScript(script, std::move(done));
    }
};

} // namespace

extern "C" Q_DECL_EXPORT IPreviewBrowser* QuilldexCreatePreviewBrowser(int version, QWidget* parent,
                                                                       const IPreviewBrowser::Events& events)
{
    // Checked first: a caller built against another interface would call the wrong virtual
    // functions.
    if (version != kPreviewBrowserVersion)
        return nullptr;
    // Chromium refuses to start its sandbox as root.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Built last, because the engine reads the variable above when it starts.
    return new WebEngineBrowser(parent, events);
}
