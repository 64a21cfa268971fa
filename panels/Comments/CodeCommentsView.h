// The Comments pad: a plain text editor without the text view's typing aids, with its own context menu.
#pragma once

#include "core/textview/SimpleEditView.h"

class CCodeCommentsView : public CSimpleEditView {
    Q_OBJECT
public:
    explicit CCodeCommentsView(QWidget* parent = nullptr);

    void ApplyEditorOptions() override;
    // Every notification is taken as handled: no completion, call tips or auto-indent here.
    sptr_t OnNotifyReflect(SCNotification& scn) override;
    // Copy, Cut, Paste, Select All and Clear All, acting on the pad.
    void ShowContextMenu(const QPoint& globalPos) override;
    void ClearAll();
};
