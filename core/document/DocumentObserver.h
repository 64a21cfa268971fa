// What a document tells those registered on it: every watcher its changes, the text views its text.
#pragma once

#include "core/types/ViewState.h"

#include <QByteArray>
#include <cstdint>

class CDocument;
class LexerInfo;

// What a document changed that its watchers show.
enum class DocumentChange { Modified, ReadOnly, Renamed };

// Anything registered on a document: the views, the tab bar and the split views.
class IDocumentWatcher {
public:
    IDocumentWatcher() = default;
    virtual ~IDocumentWatcher() = default;
    IDocumentWatcher(const IDocumentWatcher&) = delete;
    IDocumentWatcher& operator=(const IDocumentWatcher&) = delete;

    // Registration, called by the document only. The document detaches every watcher before anything
    // of it is gone (it is closed), so a detached watcher never touches it.
    virtual void OnDocumentAttached(CDocument* doc) = 0;
    virtual void OnDocumentDetached(CDocument* doc) = 0;
    // Told once for each change, to every watcher.
    virtual void OnDocumentChanged(CDocument* /*doc*/, DocumentChange /*change*/) {}
};

// A view that shows the document's text; a view is attached to one document at a time.
class IDocumentObserver : public IDocumentWatcher {
public:
    // The rest goes to the text views of the document's split views; the first one carries the state
    // of the shared Scintilla document.
    virtual bool IsWindow() const = 0;
    virtual void OnLexerChanged(LexerInfo* lexer) = 0;
    virtual void OnReadOnlyChanged(bool readOnly) = 0;
    // The line-end mode for new lines; with convert every line end of the text is rewritten to it.
    virtual void OnEolModeChanged(int mode, bool convert) = 0;
    // The document let go of its text: the view shows a fresh empty one.
    virtual void OnTextReleased() = 0;
    // The text was written to the document's file: the view's save point.
    virtual void OnSaved() = 0;
    virtual void SaveViewState(ViewState& state) = 0;
    virtual void RestoreViewState(const ViewState& state, bool withSelection) = 0;

    // The text as UTF-8 bytes, for saving.
    virtual intptr_t GetLength() = 0;
    virtual QByteArray GetTextRangeA(intptr_t start, intptr_t end) = 0;
    virtual intptr_t LineFromPosition(intptr_t position) = 0;
};
