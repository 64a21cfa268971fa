// Command pictures cut once from the strip, and the toolbar tips.
#include "frame/toolbars/CommandImages.h"

#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "frame/commands/MainMenu.h"
#include "platform/Win32xx/ImageStrip.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QStyleOption>

#include <set>

namespace {

constexpr int kCommandBitmap = 41;
constexpr int kImageSize = 16;
constexpr QRgb kImageMask = qRgb(0xC0, 0xC0, 0xC0);
constexpr qsizetype kMaxTipLength = 80;

const std::set<int>& MainMenuIds()
{
    static const std::set<int> ids = [] {
        const std::vector<int> menu = MainMenuCommandIds();
        return std::set<int>(menu.begin(), menu.end());
    }();
    return ids;
}

} // namespace

const std::shared_ptr<Win32xx::ImageStrip>& CommandImageStrip()
{
    static const auto strip = std::make_shared<Win32xx::ImageStrip>(kCommandBitmap, kImageSize, kImageMask);
    return strip;
}

QIcon CommandIcon(int id)
{
    const int index = CommandImageIndex(id);
    // A toolbar command outside the image strip (and so outside the toolbar page's list) with a picture
    // of its own, so that its button shows a picture rather than its name.
    if (index < 0)
        return id == CommandId::NumberConverter ? QIcon(QStringLiteral(":/toolbar/numberconverter.svg")) : QIcon();
    return Win32xx::ImageStrip::Icon(CommandImageStrip(), index);
}

QIcon WithGreyedCopy(const QPixmap& picture)
{
    QIcon icon(picture);
    QStyleOption option;
    option.palette = QApplication::palette();
    icon.addPixmap(QApplication::style()->generatedIconPixmap(QIcon::Disabled, picture, &option), QIcon::Disabled);
    return icon;
}

QString ToolTipText(const QString& menuCaption, const QString& helpText)
{
    QString tip = menuCaption.isEmpty() ? helpText : menuCaption;
    tip = tip.left(tip.indexOf(u'\t'));
    // "&&" is a literal ampersand; a single one marks the mnemonic.
    tip.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    return tip.size() >= kMaxTipLength ? QString() : tip;
}

bool IsInMainMenu(int id)
{
    return MainMenuIds().count(id) != 0;
}

void DecorateCommandAction(QAction* action)
{
    const int id = action->data().toInt();
    if (action->icon().isNull())
        action->setIcon(CommandIcon(id));
    const CommandInfo* info = FindCommandInfo(id);
    const QString caption = info != nullptr && IsInMainMenu(id) ? QString::fromUtf8(info->caption) : QString();
    // The help text that the status bar shows while the item or its button is under the pointer.
    if (action->statusTip().isEmpty()) {
        const char* help = CommandHelpText(id);
        action->setStatusTip(help != nullptr ? QString::fromUtf8(help) : MenuHelpText(caption));
    }
    // Without a tip of its own a button shows its command's name, or its help without a menu item.
    const QString tip = ToolTipText(caption, action->statusTip());
    if (!tip.isEmpty())
        action->setToolTip(tip);
}

QString MenuHelpText(const QString& menuCaption)
{
    QString help = ToolTipText(menuCaption, QString());
    while (help.endsWith(u'.'))
        help.chop(1);
    return help;
}
