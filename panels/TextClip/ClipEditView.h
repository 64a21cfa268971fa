// The clip editor's text box: a Scintilla editor with line feeds as line ends that reports each change.
#pragma once

#include "core/textview/SimpleEditView.h"

class CClipEditView : public CSimpleEditView {
    Q_OBJECT
public:
    explicit CClipEditView(QWidget* parent = nullptr);

    void ApplyEditorOptions() override;
    sptr_t OnNotifyReflect(SCNotification& scn) override;

signals:
    void TextChanged();
};
