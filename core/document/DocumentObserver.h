// What a document tells the views registered on it; the text view implements it (the hex view will too).
#pragma once

#include "core/types/ViewState.h"

#include <QByteArray>
#include <cstdint>

class CDocument;
class LexerInfo;

class IDocumentObserver {
public:
    IDocumentObserver() = default;
    virtual ~IDocumentObserver() = default;
    IDocumentObserver(const IDocumentObserver&) = delete;
    IDocumentObserver& operator=(const IDocumentObserver&) = delete;

    // Registration, called by the document only. A view is attached to one document at a time; the
    // document detaches every view before anything of it is gone, so a detached view never touches it.
    virtual void OnDocumentAttached(CDocument* doc) = 0;
    virtual void OnDocumentDetached(CDocument* doc) = 0;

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
