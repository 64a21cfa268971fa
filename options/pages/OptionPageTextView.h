// The "Visual Helper" tab of the Text Editor group: margins, fold, change bar, guides, active line,
// edge, bookmarks and wrap symbols, with their colours.
#pragma once

#include "options/pages/OptionPageStyleBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class COptionPageTextView : public OptionPageStyleBase {
public:
    static constexpr int kFoldStyleId = 1438;
    static constexpr int kWrapShownId = 1475;
    static constexpr int kWrapPositionId = 1476;
    static constexpr int kLineNumberWidthId = 1126;
    static constexpr int kEdgeColumnId = 1127;

    COptionPageTextView();

    void Apply() override;
    // The font block edits the line number margin.
    ItemStyle* GetCurrentStyle() override;

    // wrapSymPos -> the position list's entry (-1 for none), and back.
    static int WrapEntryOf(int wrapSymPos);
    static int WrapSymPosOf(int entry);

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    QComboBox* m_foldStyle = nullptr;
    QComboBox* m_wrapPosition = nullptr;
    QCheckBox* m_wrapShown = nullptr;
    QLineEdit* m_lineNumberWidth = nullptr;
    QLineEdit* m_edgeColumn = nullptr;
};
