// The typing aids a text view hands its keys and characters to: completion, smart indent, call tips, clips.
#pragma once

#include "core/types/ScintillaNotification.h"

#include <QtGlobal>

class CTextEditView;
class QKeyEvent;
class QString;
class QStringView;

// One object runs each event's aids in their fixed order.
class ITypingAids {
public:
    virtual ~ITypingAids() = default;

    virtual sptr_t OnCharAdded(CTextEditView* view, int ch) = 0;
    // True when the key was consumed.
    virtual bool OnKeyDown(CTextEditView* view, QKeyEvent* event) = 0;
    // A completion list item was chosen; a text clip named by it may be inserted.
    virtual sptr_t OnAutoCompSelection(CTextEditView* view, const SCNotification& scn) = 0;
    // A character was deleted while a completion list shows: the list is filtered again.
    virtual void OnAutoCompCharDeleted(CTextEditView* view) = 0;
    virtual void ShowCallTip(CTextEditView* view, sptr_t position, bool fromDwell) = 0;
    // Opens the completion list of a source: 1 tags and language words, 2 dictionary and document words.
    virtual void ShowList(CTextEditView* view, int source) = 0;
    // Inserts a text clip with its fields; 1 when inserted.
    virtual sptr_t InsertTextClip(CTextEditView* view, const QString& clip) = 0;
    // How many of the text's first characters (UTF-16 units), typed one by one at the view's one empty
    // selection with no list or call tip shown, no aid would act on: they may go in as one replacement.
    virtual qsizetype QuietlyTyped(CTextEditView* view, QStringView text) = 0;
};
