// The Instant Highlight page: the highlight colours, one transparency for all of them, and the
// highlighting options.
#pragma once

#include "options/pages/OptionPageStyleBase.h"

class QLabel;
class QSlider;

class COptionPageStyleInstHlt : public OptionPageStyleBase {
public:
    static constexpr int kSliderId = 1420;
    static constexpr int kAlphaLabelId = 1421;

    COptionPageStyleInstHlt();

    void Apply() override {}

    // Slider position (0-100, percent transparent) and style alpha (0-256), both truncated.
    static int AlphaFromPercent(int percent);
    static int PercentFromAlpha(int alpha);
    // Every style of the list gets the alpha of the position.
    void SetTransparency(int percent);

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    QSlider* m_slider = nullptr;
    QLabel* m_label = nullptr;
};
