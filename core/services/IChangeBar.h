// The change bar: the margin that marks changed lines.
#pragma once

#include "core/types/ScintillaNotification.h"

class CTextEditView;

class IChangeBar {
public:
    virtual ~IChangeBar() = default;

    // A modification of the view's document.
    virtual void OnModified(CTextEditView* view, const SCNotification& scn) = 0;
    // After a successful save: the unsaved changes count as saved; returns the line count.
    virtual int MarkAllSaved(CTextEditView* view) = 0;
    // After the view's Undo and Redo ran.
    virtual void OnUndo(CTextEditView* view) = 0;
    virtual void OnRedo(CTextEditView* view) = 0;
    // The view shows another document (the file read again): nothing on record carries over.
    virtual void OnDocumentShown(CTextEditView* view) = 0;
};
