// The do-nothing services that stand in until the main window and the editing tools install theirs:
// the program then behaves as without them. Test doubles derive from them and override what they record.
#pragma once

#include "core/services/IChangeBar.h"
#include "core/services/IContextButton.h"
#include "core/services/IHexViewState.h"
#include "core/services/ILoadProgress.h"
#include "core/services/ILocatorBar.h"
#include "core/services/IMacroRecorder.h"
#include "core/services/IMainFrame.h"
#include "core/services/INavigationHistory.h"
#include "core/services/ISpellChecker.h"
#include "core/services/ITagMatcher.h"
#include "core/services/ITypingAids.h"

#include <QStringView>

// Unthemed, never closing, no views or tab groups, nothing routed; addresses go to the desktop.
class NullMainFrame : public IMainFrame {
public:
    // Drops the view, so GetActiveTextView below still answers null after a call here.
    void SetCommandTargetView(CTextEditView*) override {}
    void EnableCommand(int, bool) override {}
    void UpdateCommandStates() override {}
    void SendCommand(int) override {}
    // Null is this frame's normal answer, here and in GetActiveTextView and GetActiveDocument, so
    // a caller must test the pointer before it uses it.
    QAction* GetCommandAction(int) override { return nullptr; }
    void AddMenuIconFromResource(int, int) override {}
    // No icon is kept, so the results here and in RemoveMenuIcon are constants that do not depend
    // on the arguments.
    int AddMenuIconFromFile(int, const QString&) override { return 0; }
    int RemoveMenuIcon(int) override { return 1; }
    void AddControlToolTip(QWidget*, int, const QString&) override {}
    void RemoveControlToolTip(QWidget*, int) override {}
    void ShowContextMenu(CTextEditView*, const QPoint&, const std::vector<TextViewMenuItem>&) override {}
    void ShowPanelsAndBarsMenu(const QPoint&, bool) override {}
    void NotifyPanel(int, int, CDocument*, sptr_t) override {}
    CTextEditView* GetActiveTextView() override { return nullptr; }
    CDocument* GetActiveDocument() const override { return nullptr; }
    // False tells the caller that no file was opened; the path and the position are not looked at.
    bool OpenFile(const QString&, const CmdLinePos&) override { return false; }
    void ActivateTabGroupOf(CDocument*) override {}
    // False even for a document that exists, because this frame has no tab to bring forward.
    bool ActivateDocument(CDocument*) override { return false; }
    bool IsSnippetDocument(const CDocument*) override { return false; }
    void ShowReplacedFile(CDocument*, bool) override {}
    void FollowMovedFile(const QString&, const QString&) override {}
    void FollowMovedRemoteFile(CDocument*, const QString&, const DocumentLocation&) override {}
    // An empty list, so a loop over the open documents of a file runs zero times.
    std::vector<CDocument*> DocumentsOfFile(const QString&) override { return {}; }
    void DocumentFileGone(CDocument*) override {}
    void SetStatusText(int, const QString&) override {}
    // Drops the location and forwards the text to pane 0. The call is virtual, so a derived double
    // that overrides only SetStatusText also receives the file status texts.
    void SetFileStatusText(const DocumentLocation&, const QString& text) override { SetStatusText(0, text); }
    bool IsThemed() override { return false; }
    // A default-built theme: useThemes is false and the colours are the ones RebarTheme gives its
    // members. GetToolBarTheme does the same with ToolBarTheme.
    RebarTheme GetRebarTheme() override { return RebarTheme(); }
    ToolBarTheme GetToolBarTheme() override { return ToolBarTheme(); }
    bool IsClosing() override { return false; }
    bool IsBatch() override { return false; }
    // The one method defined outside the class, which keeps QDesktopServices out of this widely
    // usable header.
    void OpenUrl(const QUrl& url) override;
};

// Answers each event as if no aid had acted on it, so a view handles its keys and characters by
// itself.
class NullTypingAids : public ITypingAids {
public:
    sptr_t OnCharAdded(CTextEditView*, int) override { return 0; }
    // False leaves the key unconsumed, so the view still has to process it.
    bool OnKeyDown(CTextEditView*, QKeyEvent*) override { return false; }
    sptr_t OnAutoCompSelection(CTextEditView*, const SCNotification&) override { return 0; }
    void OnAutoCompCharDeleted(CTextEditView*) override {}
    void ShowCallTip(CTextEditView*, sptr_t, bool) override {}
    void ShowList(CTextEditView*, int) override {}
    // 0 reports that the clip was not inserted; the caller's text is unchanged.
    sptr_t InsertTextClip(CTextEditView*, const QString&) override { return 0; }
    // No aid can act here, so the whole text counts as quiet: for "abc" the result is 3, and all
    // three characters may go in as one replacement. Returning 0 would claim that an aid reacts to
    // the first character.
    qsizetype QuietlyTyped(CTextEditView*, QStringView text) override { return text.size(); }
};

// Checking is permanently off, and neither marks nor suggestions are produced.
class NullSpellChecker : public ISpellChecker {
public:
    bool IsCheckingOn() override { return false; }
    // Does nothing for off as well as for on, so marks that an earlier checker left in the view
    // are not cleared here.
    void CheckVisibleText(CTextEditView*, bool) override {}
    void ShowSuggestionMenu(CTextEditView*, sptr_t) override {}
    void OnSuggestionChosen(CTextEditView*, int) override {}
};

// Keeps no record of edits, so undo, redo and a change of document have nothing to bring up to
// date.
class NullChangeBar : public IChangeBar {
public:
    void OnModified(CTextEditView*, const SCNotification&) override {}
    // 0 whatever the view holds, since this class tracks no changed lines.
    int MarkAllSaved(CTextEditView*) override { return 0; }
    void OnUndo(CTextEditView*) override {}
    void OnRedo(CTextEditView*) override {}
    void OnDocumentShown(CTextEditView*) override {}
};

// Sets no marks and removes none, wherever the caret stands.
class NullTagMatcher : public ITagMatcher {
public:
    void Update(CTextEditView*) override {}
};

class NullLocatorBar : public ILocatorBar {
public:
    // The callback is dropped without being called, so the matched lines are never computed.
    void Show(QMainWindow*, bool, std::function<LocatorMatchedLines()>) override {}
    void Repaint() override {}
};

// Creates no widget, so the calls that fill, place and hide the button need no order among
// themselves.
class NullContextButton : public IContextButton {
public:
    void Create(CTextEditView*) override {}
    void SetMenuItems(CTextEditView*, const std::vector<TextViewMenuItem>&) override {}
    void SetSuggestionMode(int) override {}
    void ShowAt(CTextEditView*, const QPoint&) override {}
    void Hide() override {}
};

class NullHexViewState : public IHexViewState {
public:
    // Leaves the ViewState exactly as the caller passed it; what the caller put there beforehand
    // is what it gets back.
    void SaveViewState(CDocument*, ViewState&) override {}
    void RestoreViewState(CDocument*, const ViewState&, bool) override {}
};

// Show, Step and Hide keep no count, so they may come unpaired or in any order.
class NullLoadProgress : public ILoadProgress {
public:
    void Show(int) override {}
    void Step() override {}
    void Hide() override {}
};

// Pushed positions are discarded, for text views and hex cursors alike.
class NullNavigationHistory : public INavigationHistory {
public:
    void Push(CTextEditView*) override {}
    void PushHexCursor(CDocument*, int64_t) override {}
};

class NullMacroRecorder : public IMacroRecorder {
public:
    // False lets a caller skip building a step; a step passed to AddStep regardless is dropped.
    bool IsRecording() override { return false; }
    void AddStep(int, uptr_t, sptr_t) override {}
};
