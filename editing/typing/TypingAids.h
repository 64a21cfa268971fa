// The text view's typing aids in their order: bracket and quote closing, smart indent, call tips, field
// completion, completion lists, tag closing; and text clips with their fields.
#pragma once

#include "core/services/ITypingAids.h"
#include "editing/tools/PerViewState.h"
#include "editing/typing/AutoCompHelper.h"
#include "editing/typing/SmartIndent.h"

#include <QString>

class CTypingAids : public ITypingAids {
public:
    sptr_t OnCharAdded(CTextEditView* view, int ch) override;
    bool OnKeyDown(CTextEditView* view, QKeyEvent* event) override;
    sptr_t OnAutoCompSelection(CTextEditView* view, const SCNotification& scn) override;
    void OnAutoCompCharDeleted(CTextEditView* view) override;
    void ShowCallTip(CTextEditView* view, sptr_t position, bool fromDwell) override;

    // Inserts a clip at every caret: "$SEL$" wraps the selection, "$0" is selected and, with one caret, Tab
    // visits "$1" ... in turn.
    sptr_t InsertTextClip(CTextEditView* view, const QString& clip) override;
    // The clip at every caret, over each one's selection ("$SEL$" wrapping it when tail is given), in one
    // change; each caret ends after its text, or on its "$0" field selected.
    void TypeAtEveryCaret(CTextEditView* view, const QString& head, const QString* tail);
    // Puts the text in as if keyed in: line ends in the document's form, the characters smart indent acts on
    // one at a time through it, the runs between them each as one replacement.
    void TypeText(CTextEditView* view, const QString& text);
    qsizetype QuietlyTyped(CTextEditView* view, QStringView text) override;
    // Commands "Tag Completion" and "Word Completion".
    void ShowList(CTextEditView* view, int source) override;
    // After a Backspace with no list shown: deleting back into a just-completed word brings the list back.
    void OnBackspace(CTextEditView* view);

    CAutoCompHelper& Helper(CTextEditView* view) { return m_aids.For(view).autoComp; }
    CSmartIndent& Indent(CTextEditView* view) { return m_aids.For(view).indent; }

private:
    // Tab (forward) or Shift+Tab in snippet mode: selects the clip's next or previous field, going on in the
    // clips around it when it has none; false, with snippet mode ended, when no clip has one.
    static bool StepToField(CTextEditView* view, bool forward);
    // Shift+Tab in snippet mode: the field before selected, or nothing changed where there is none.
    static void StepBackToField(CTextEditView* view);
    struct ViewAids {
        explicit ViewAids(CTextEditView* view) : indent(view), autoComp(view, &indent) {}
        CSmartIndent indent;
        CAutoCompHelper autoComp;
    };

    PerViewState<ViewAids> m_aids;
};
