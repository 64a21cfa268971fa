// A text view that never shows itself and ignores every notification; the hidden one is the editor engine.
#pragma once

#include "core/document/EditorEngine.h"
#include "core/textview/TextEditView.h"

class CInvisibleTextView : public CTextEditView, public IEditorEngine {
    Q_OBJECT

public:
    explicit CInvisibleTextView(QWidget* parent = nullptr) : CTextEditView(parent) {}

    void ApplyEditorOptions() override { FetchDirectAccess(); }
    sptr_t OnNotifyReflect(SCNotification&) override { return 1; }
    void ShowContextMenu(const QPoint&) override {}
    sptr_t SendToEngine(unsigned int message, uptr_t wParam, sptr_t lParam) override
    {
        return Calls().Call(message, wParam, lParam);
    }
};
