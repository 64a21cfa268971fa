// The pictures and tips of commands: the command-image strip cut into icons for toolbars and menus,
// and the tip a toolbar button shows.
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

#include <memory>

class QAction;
namespace Win32xx {
class ImageStrip;
}

// The strip's pictures in the order of the command-image table (bitmap 41, mask colour 0xC0C0C0).
const std::shared_ptr<Win32xx::ImageStrip>& CommandImageStrip();
// The command's picture with its greyed copy, drawn when first shown; null for a command without one.
QIcon CommandIcon(int id);
// The picture with a greyed copy for disabled menu items and buttons.
QIcon WithGreyedCopy(const QPixmap& picture);

// A button's tip: its main-menu caption without "&" and without a shortcut part; the help text when the
// main menu has no item for it; none for a caption of 80 characters or more.
QString ToolTipText(const QString& menuCaption, const QString& helpText);
// True when the main menu has an item with the id.
bool IsInMainMenu(int id);

// A main-menu item's caption as help text for a command without one of its own: without "&", the
// shortcut part and the trailing dots.
QString MenuHelpText(const QString& menuCaption);

// Gives a command action its picture, its tip and its help text.
void DecorateCommandAction(QAction* action);
