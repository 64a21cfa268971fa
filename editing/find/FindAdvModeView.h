// The multi-line editor of a find page's advanced mode: plain text, no margins, no scroll bars.
#pragma once

#include "core/textview/SimpleEditView.h"

class CFindAdvModeView : public CSimpleEditView {
    Q_OBJECT
public:
    explicit CFindAdvModeView(QWidget* parent = nullptr);

    void ApplyEditorOptions() override;
    void ShowContextMenu(const QPoint& globalPos) override;
    // The whole text, however long.
    QString Text();
    void SetText(const QString& text);
    // Replaces the selection with the text and takes the focus.
    void InsertAtSelection(const QString& text);
};
