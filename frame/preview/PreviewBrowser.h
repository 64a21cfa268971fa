// The browser behind the HTML preview, as the preview module makes it: the web engine lives in that
// module alone, which the program loads on the first preview.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

class IPreviewBrowser {
public:
    enum class PageAction { Undo, Redo, Cut, Copy, Paste, SelectAll };
    // What the page reports; each may be empty.
    struct Events {
        std::function<void(const QString&)> linkHovered;
        std::function<void(const QString&)> titleChanged;
        std::function<void()> urlChanged;
        std::function<void(bool)> loadFinished;
    };

    IPreviewBrowser() = default;
    IPreviewBrowser(const IPreviewBrowser&) = delete;
    IPreviewBrowser& operator=(const IPreviewBrowser&) = delete;
    virtual ~IPreviewBrowser() = default;

    // The browser's own widget; its parent owns it (and this object with it).
    virtual QWidget* Widget() = 0;
    virtual void Load(const QUrl& url) = 0;
    virtual void SetContent(const QByteArray& bytes, const QString& mimeType, const QUrl& baseUrl) = 0;
    virtual void Back() = 0;
    virtual void Forward() = 0;
    virtual void Reload() = 0;
    virtual void Stop() = 0;
    virtual void FindText(const QString& text, bool backward) = 0;
    virtual void TriggerAction(PageAction action) = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    // Runs a script in the page; done gets its result later, on the UI thread.
    virtual void RunJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

// Raised whenever the interface above changes, so that a module from another build is refused.
inline constexpr int kPreviewBrowserVersion = 1;
// The module's one exported function: a browser made as a child of parent, or null when version is not its own.
using CreatePreviewBrowserFunction = IPreviewBrowser* (*)(int version, QWidget* parent, const IPreviewBrowser::Events& events);
inline constexpr char kCreatePreviewBrowserSymbol[] = "QuilldexCreatePreviewBrowser";
