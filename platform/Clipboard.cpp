// Clipboard access through the GUI application's clipboard.
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Platform {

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

QString ClipboardText()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return QString();
    return QGuiApplication::clipboard()->text();
}

} // namespace Platform
