// Clipboard access through the GUI application's clipboard.
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace Platform {

// Hands plain text or HTML to Qt's clipboard and reads plain text back. The functions that touch
// the clipboard first check that the application object is a QGuiApplication, since
// QGuiApplication::clipboard() needs one.
bool SetClipboardText(const QString& text)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    clipboard->setText(text);
    return true;
}

bool SetClipboardHtml(const QString& html, const QString& text)
{
    // The cast also gives null when no application object exists yet, so such a call ends here
    // too.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(text);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    clipboard->setMimeData(data);
    return true;
}

QString ClipboardText()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return QString();
    return QGuiApplication::clipboard()->text();
}

const QString& TextBytesFormat()
{
    static const QString format = QStringLiteral("application/x-quilldex-text");
    return format;
}

} // namespace Platform
