// The popup-menu builder: every context and drop-down menu is built item by item in one shared instance.
#pragma once

#include <QList>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>

class QAction;


struct ContextMenuItem {
    int id = 0;            // command id; 0 a separator; -1 a new sub-menu
    QString text;          // ignored for a separator
    int icon = -1;         // icon resource of the command's menu icon; -1 none
    bool intoSubMenu = false;
    int position = -1;     // insertion position; -1 appends
    bool byCommand = false; // the position is a command id
};

class CContextMenu {
public:
    CContextMenu() = default;
    ~CContextMenu();
    CContextMenu(const CContextMenu&) = delete;
    CContextMenu& operator=(const CContextMenu&) = delete;

    // The menu numbers its items itself, so an item id says nothing of the main window's command of that
    // number: the items keep the states their caller gives them and their icons stay their own. Called
    // before the first item; the next menu follows the main window again.
    void NumberItemsLocally() { m_localNumbers = true; }
    void AppendItem(const ContextMenuItem& item);
    // Shows the menu at a screen point. Return-command mode: the chosen id, 0 when dismissed.
    // Otherwise the chosen command goes to the main window and the result is non-zero when shown.
    // Afterwards the builder is empty.
    int TrackPopup(const QPoint& screenPoint, bool returnCommand);
    void EnableItem(int id, bool enable);
    void CheckItem(int id, bool check);
    // The menu being built; null before the first item and after TrackPopup.
    QMenu* GetHandle() const { return m_menu; }
    QString GetSelectedText() const { return m_selectedText; }
    // The chosen text cut at its first tab (without the shortcut).
    QString GetSelectedCaption() const;
    void Destroy();

private:
    QAction* FindAction(int id) const;

    QPointer<QMenu> m_menu;
    QList<QPointer<QMenu>> m_subMenus;
    QString m_selectedText;
    bool m_localNumbers = false;
};

// The one builder every popup menu of the program uses.
CContextMenu& SharedContextMenu();
