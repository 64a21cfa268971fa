// Window, dialog-item, clipboard, font-list and menu helpers shared by many windows.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

// Centres a window over another one (by default its parent or owner) within the work area of the
// monitor, without resizing or activating it.
void CenterWindowOnMonitor(QWidget* window, QWidget* over = nullptr);
// The top-left corner that centres a window of that size on centreOn, moved back inside bounds
// (the left and top edges win).
QPoint CenterRectInBounds(const QSize& size, const QRect& centreOn, const QRect& bounds);

void EnableDlgItem(QWidget* dialog, int id, bool enable);

// False for a null text or when there is no clipboard.
bool CopyTextToClipboard(const QString& text);

// Font faces for the option pages' font lists.
struct FontEnumContext {
    QStringList* faces = nullptr;
    bool fixedPitchOnly = false;
    bool includeTrueType = true;
};
// Adds one face unless it is vertical ("@"), TrueType (scalable) while those are not included, not
// fixed-pitch while only fixed pitch is wanted, or already listed. Always returns 1 (go on).
int FontEnumProc(const QString& face, bool trueType, bool fixedPitch, FontEnumContext& context);
// Runs FontEnumProc over every font family of the system.
void EnumFontFaces(FontEnumContext& context);

// The text before its first tab, with every "&" removed.
QString StripMenuText(const QString& text);
// By command (the id in each action's data(), sub-menus searched too) or by position.
enum class MenuLookup { ByCommand, ByPosition };
// Item 0 by command gives "Separator", the toolbar's quick-search box "Quick Search ComboBox".
QString GetMenuItemTextClean(const QMenu* menu, int item, MenuLookup lookup);
// The sub-menu of the first item whose cleaned text equals text; null when none.
QMenu* FindSubMenuByText(const QMenu* menu, const QString& text);

// Rows in the key-name table of the keyboard options.
int GetKeyNameCount();
