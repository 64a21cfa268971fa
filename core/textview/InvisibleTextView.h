// A text view that never shows itself and ignores every notification.
#pragma once

#include "core/textview/TextEditView.h"

class CInvisibleTextView : public CTextEditView {
    Q_OBJECT

public:
    explicit CInvisibleTextView(QWidget* parent = nullptr) : CTextEditView(parent) {}

    void ApplyEditorOptions() override { FetchDirectAccess(); }
    sptr_t OnNotifyReflect(SCNotification&) override { return 1; }
    void ShowContextMenu(const QPoint&) override {}
};
