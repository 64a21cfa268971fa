// The Replace page: Find Next and Previous, Replace (the first press selects a match, the next replaces it)
// and Replace All.
#pragma once

#include "editing/find/TextFindReplaceDlg.h"

class CTextReplaceDlg : public CTextFindReplaceDlg {
    Q_OBJECT
public:
    enum ControlId { IdReplace = 1021, IdReplaceAll = 1022 };
    static constexpr int kResourceId = 1260;

    explicit CTextReplaceDlg(bool docked = false, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void UpdateControls() override;
    void ReplaceNext();
    void ReplaceAll();

protected:
    bool HasReplace() const override { return true; }
    void AddPageButtons(QVBoxLayout& column) override;

private:
    // Says so when the view's document is read-only.
    static bool SaysReadOnly(CTextEditView* view);
};
