// The Line Marker page: per marker its colour, transparency, the word it marks and its search options.
#pragma once

#include "options/pages/OptionPageStyleBase.h"

#include "core/settings/SettingsLineMarker.h"

class CXPColorPicker;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;

class COptionPageStyleLineMarker : public OptionPageStyleBase {
public:
    static constexpr int kListId = 1223;
    static constexpr int kColorId = 1311;
    static constexpr int kWordId = 1329;
    static constexpr int kSliderId = 1420;
    static constexpr int kAlphaLabelId = 1421;
    static constexpr int kWholeWordId = 1027;
    static constexpr int kMatchCaseId = 1016;
    static constexpr int kRegexId = 1026;

    COptionPageStyleLineMarker();

    void Apply() override {}

    // Shows the selected marker; the slider moves only when asked.
    void ShowMarker(bool moveSlider);
    // The marker shown so far takes the button's colour and the edit's word.
    void StoreMarker();

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    ItemStyle* MarkerStyle(int index) const;
    LineMarkerItem* MarkerItem(int index) const;
    void StoreOptions();

    QListWidget* m_list = nullptr;
    CXPColorPicker* m_color = nullptr;
    QLineEdit* m_word = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_label = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_regex = nullptr;
    int m_shown = -1;
    bool m_showing = false;
};
