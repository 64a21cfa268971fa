// The toolbar of every panel and of the main window: 16 by 16 images with a disabled set, controls placed
// over buttons, and the right-click menu of the main window's toolbars.
#pragma once

#include "platform/Win32xx/ToolBar.h"

class CMyToolBar : public Win32xx::CToolBar {
    Q_OBJECT
public:
    explicit CMyToolBar(QWidget* parent = nullptr);

    // Cuts a bitmap resource into 16 by 16 images (mask colour 0xC0C0C0) with greyed copies for disabled buttons.
    bool SetBitmap(int bitmapId);
    bool SetButtonStyle(int id, int style);
    bool SetButtonWidth(int id, int width);
    // Places a child control over a button; nothing when the id has no button.
    void AddControl(QWidget* control, int id, int width);
    void NotifyResize();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A disabled button takes the right click itself: the toolbar's menu is shown for it too.
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
