// The clip editor's text box.
#include "panels/TextClip/ClipEditView.h"

// Applies the line feed setting after the base class's options, and emits TextChanged for
// Scintilla's insertions and deletions before the base class handles the notification.
CClipEditView::CClipEditView(QWidget* parent) : CSimpleEditView(parent) {}

void CClipEditView::ApplyEditorOptions()
{
    CSimpleEditView::ApplyEditorOptions();
    Calls().SetEOLMode(SC_EOL_LF);
}

sptr_t CClipEditView::OnNotifyReflect(SCNotification& scn)
{
    if (scn.nmhdr.code == SCN_MODIFIED_CODE
        && (scn.modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) != 0)
        emit TextChanged();
    return CSimpleEditView::OnNotifyReflect(scn);
}
