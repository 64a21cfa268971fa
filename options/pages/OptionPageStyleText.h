// The "Color and Font" tab of the Text Editor group: the editor's own colours, its default font and
// the caret.
#pragma once

#include "options/pages/OptionPageStyleBase.h"

class COptionPageStyleText : public OptionPageStyleBase {
public:
    static constexpr int kCaretWidthId = 1439;
    static constexpr int kCustomSelectionId = 1416;
    static constexpr int kBlockCaretId = 1347;

    COptionPageStyleText();

    // The changes are live already.
    void Apply() override {}
    ItemStyle* GetCurrentStyle() override;

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;
};
