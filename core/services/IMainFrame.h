// What documents, views, controls and tools ask of the main window.
#pragma once

#include "core/fileaccess/DocumentLocation.h"
#include "core/services/RebarTheme.h"
#include "core/services/TextViewMenuItem.h"
#include "core/services/ToolBarTheme.h"
#include "core/types/CmdLinePos.h"
#include "core/types/ScintillaNotification.h"

#include <QPoint>
#include <QString>
#include <QUrl>
#include <vector>

class CDocument;
class CTextEditView;
class QAction;
class QWidget;

// The main window implements every operation; until it exists a do-nothing frame stands in
// (NullMainFrame). Installed and replaced on the UI thread; NotifyPanel may be called from a worker.
class IMainFrame {
public:
    virtual ~IMainFrame() = default;

    // Command routing and command states.
    virtual void SetCommandTargetView(CTextEditView* view) = 0;
    virtual void EnableCommand(int id, bool enable) = 0;
    // Brings every command's enabled and checked state up to date.
    virtual void UpdateCommandStates() = 0;
    // Routes a command id through the main window's command handling.
    virtual void SendCommand(int id) = 0;
    // The main window's action of a command id, or null.
    virtual QAction* GetCommandAction(int id) = 0;
    // Makes an icon resource the command's menu icon.
    virtual void AddMenuIconFromResource(int id, int iconId) = 0;
    // Makes the picture of an icon file the command's menu icon; 0 when the file holds none.
    virtual int AddMenuIconFromFile(int id, const QString& path) = 0;
    // The command's menu icon added at run time goes; returns 1.
    virtual int RemoveMenuIcon(int id) = 0;
    // A dialog control's tip through the main window's control tooltip (shown while "showCtrlTooltip"
    // was on at start); nothing when the dialog has no such control.
    virtual void AddControlToolTip(QWidget* dialog, int controlId, const QString& text) = 0;
    virtual void RemoveControlToolTip(QWidget* dialog, int controlId) = 0;
    // Shows the shared popup menu for a text view; the chosen command goes to the main window.
    virtual void ShowContextMenu(CTextEditView* view, const QPoint& globalPos,
                                 const std::vector<TextViewMenuItem>& items) = 0;

    // Panels.
    // Shows the menu of the window's panels and bars at a screen point, each ticked while shown: a right
    // click on a panel's caption, docked or floating, or on a main-window toolbar, which adds its own commands.
    virtual void ShowPanelsAndBarsMenu(const QPoint& globalPos, bool withToolbarCommands) = 0;
    virtual void NotifyPanel(int panelId, int code, CDocument* doc, sptr_t arg) = 0;

    // Documents and their tab groups.
    virtual CTextEditView* GetActiveTextView() = 0;
    // The document of the active tab, or null.
    virtual CDocument* GetActiveDocument() const = 0;
    // Opens the file (or activates its tab) and, with a line, puts the caret at the start of that 1-based
    // line; false when it cannot be opened (the user has been told).
    virtual bool OpenFile(const QString& path, const CmdLinePos& pos) = 0;
    // A view of the document got the focus: its tab group becomes the active one.
    virtual void ActivateTabGroupOf(CDocument* doc) = 0;
    // Selects the document's tab and gives its view the focus; false when it has no tab.
    virtual bool ActivateDocument(CDocument* doc) = 0;
    // Whether the document is the code library's snippet document.
    virtual bool IsSnippetDocument(const CDocument* doc) = 0;
    // The document's file was replaced at the user's request (downloaded again over its copy): the
    // document shows the new text. With unsaved edits the user is asked first, and may keep them, unless
    // editsDropped says the user agreed to drop them before the file was replaced.
    virtual void ShowReplacedFile(CDocument* doc, bool editsDropped) = 0;
    // The program itself has renamed or moved a file or folder: the documents open from it, or from below
    // the folder, follow to the new name as after Save As, their edits kept and nothing asked.
    virtual void FollowMovedFile(const QString& from, const QString& to) = 0;
    // The same for a site's file the program renamed or moved: the document, a copy of that file, follows
    // to its new cache copy (moved there by the caller) and the file's new place on the site.
    virtual void FollowMovedRemoteFile(CDocument* doc, const QString& newCopyPath, const DocumentLocation& location) = 0;
    // The documents of the file, or of the files below the folder, at the local path: what a delete or
    // replace of it would take away.
    virtual std::vector<CDocument*> DocumentsOfFile(const QString& path) = 0;
    // The program itself has deleted or replaced the document's file: the document keeps its text and its
    // edits and is treated as a file gone from disk (the next check asks whether to keep it open), never as
    // the document of the file that took its place.
    virtual void DocumentFileGone(CDocument* doc) = 0;

    // Status bar.
    virtual void SetStatusText(int part, const QString& text) = 0;
    // The longest message part 0 shows; longer ones are cut.
    static constexpr int MaxStatusMessageChars = 259;
    // A message in part 0 about a remote file, shown while its document is the active one: it gives way
    // to "Ready" when another becomes active, and one about a document not shown is not put up.
    virtual void SetFileStatusText(const DocumentLocation& file, const QString& text) = 0;

    // Look and state of the main window.
    // Whether it draws with its colour theme (a skin other than the system look).
    virtual bool IsThemed() = 0;
    virtual RebarTheme GetRebarTheme() = 0;
    virtual ToolBarTheme GetToolBarTheme() = 0;
    // True once the main window has begun to close.
    virtual bool IsClosing() = 0;
    // True while several documents are opened or closed in one go; cleared before the last of them.
    virtual bool IsBatch() = 0;

    // Opens a checked http or https address.
    virtual void OpenUrl(const QUrl& url) = 0;
};
