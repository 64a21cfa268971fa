// Calls from documents and text views into parts built elsewhere (frame, panels, editing tools).
// Each owner installs its function when it exists; an empty one means that part is not there.
#pragma once

#include "core/textview/ScintillaNotification.h"
#include "core/document/ViewState.h"

#include <QPoint>
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

class CDocument;
class CSplitView;
class CFileTabbedMDI;
class CTextEditView;
class QKeyEvent;

// One entry of a context menu or the context button: id 0 is a separator.
struct TextViewMenuItem {
    int id = 0;
    QString text;
    int icon = -1;
    std::vector<TextViewMenuItem> subItems;
};

struct EditorHooks {
    // Frame (command routing, panels, tabs).
    std::function<void(int panelId, int code, CDocument* doc, sptr_t arg)> notifyPanel;
    std::function<void(CTextEditView* view)> setCommandTargetView;
    std::function<void(int commandId, bool enabled)> enableCommand;
    std::function<CTextEditView*()> activeTextView;
    std::function<CFileTabbedMDI*()> activeTabGroup;
    std::function<void(CDocument* doc)> activateTabGroupOf;      // a view of the document got the focus
    std::function<void(CFileTabbedMDI* group)> redrawTabs;
    std::function<CSplitView*(CDocument* doc)> createSplitView;   // a visible document's first split view
    std::function<bool(const CDocument* doc)> isSnippetDocument;  // the code library's snippet document
    std::function<void(int commandId)> postCommand;               // a menu choice goes to the main window
    std::function<void(CTextEditView* view, const QPoint& globalPos, const std::vector<TextViewMenuItem>& items)>
        showContextMenu;

    // Hex view.
    std::function<void(CDocument* doc, ViewState& state)> saveHexViewState;
    std::function<void(CDocument* doc, const ViewState& state, bool withSelection)> restoreHexViewState;

    // Typing aids, completion, call tips and clips.
    std::function<sptr_t(CTextEditView* view, int ch)> onCharAdded;
    std::function<bool(CTextEditView* view, QKeyEvent* event)> onKeyDown;   // true: handled
    std::function<sptr_t(CTextEditView* view, const SCNotification& scn)> onAutoCompSelection;
    std::function<void(CTextEditView* view)> onAutoCompCharDeleted;
    std::function<void(CTextEditView* view, sptr_t position, bool fromDwell)> showCallTip;

    // Editing tools.
    std::function<void(CTextEditView* view)> checkVisibleSpelling;
    std::function<bool(CTextEditView* view, sptr_t position)> showSpellingSuggestions;
    std::function<bool()> spellCheckingOn;
    std::function<void(CTextEditView* view)> updateTagMatch;
    std::function<void(CTextEditView* view, const SCNotification& scn)> changeBarModified;
    std::function<void()> repaintLocator;

    // The status bar's progress bar while a large file loads: shown with its range, stepped, hidden.
    std::function<void(int maximum)> showLoadProgress;
    std::function<void()> stepLoadProgress;
    std::function<void()> hideLoadProgress;

    // Caret history.
    std::function<void(CTextEditView* view)> navigationPush;

    // Macros.
    std::function<bool()> isRecordingMacro;
    std::function<void(int message, uptr_t wParam, sptr_t lParam)> addMacroStep;

    // Context button (one per process, created with the first view as its parent).
    std::function<void(CTextEditView* view)> createContextButton;
    std::function<void(CTextEditView* view, const std::vector<TextViewMenuItem>& items, const QPoint& globalPos)>
        showContextButton;
    std::function<void()> hideContextButton;

    // Opens a checked http or https address; the default hands it to the desktop.
    std::function<void(const QUrl& url)> openUrl;
};

// The process-wide hooks.
EditorHooks& Hooks();
