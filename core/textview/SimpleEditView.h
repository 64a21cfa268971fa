// An editor with a private document: the base of the editing windows inside panels and dialogs.
#pragma once

#include "core/textview/TextEditView.h"

#include <memory>

class CSimpleEditView : public CTextEditView {
    Q_OBJECT

public:
    explicit CSimpleEditView(QWidget* parent = nullptr);
    ~CSimpleEditView() override;

    void ApplyEditorOptions() override;
    sptr_t OnNotifyReflect(SCNotification& scn) override;
    void RefreshIndicators() override { RefreshHighlights(); }
    sptr_t OnUpdateUI() override;
    sptr_t OnDoubleClick() override;
    void RefreshHighlights();

private:
    std::unique_ptr<CDocument> m_privateDoc;
};
