// The "Font and Color" tab of the Lexers group: the styles of the selected language, several at a time,
// and the copy of every language record that Cancel puts back.
#pragma once

#include "options/pages/OptionPageStyleBase.h"

#include "core/language/LexerMap.h"

#include <vector>

class CXPColorPicker;
class QCheckBox;
class QGroupBox;
class QListWidget;

class COptionPageStyleLexer : public OptionPageStyleBase {
public:
    static constexpr int kForeColorId = 1164;
    static constexpr int kBgColorId = 1038;
    static constexpr int kStyleListId = 1223;
    static constexpr int kResetFontsId = 1275;
    static constexpr int kResetBackgroundsId = 1277;
    static constexpr int kFillEolId = 1477;

    COptionPageStyleLexer();

    // The styles change at once and the dialog writes them; the copy for Cancel is renewed.
    void Apply() override;
    // Every language record goes back to its copy, keywords, options and properties included.
    void Cancel() override;
    ItemStyle* GetCurrentStyle() override;
    // Font edits go into every selected style.
    void StoreFontStyle() override;
    void StoreFontName() override;
    void StoreFontSize() override;

    // Lists the language's styles and selects the first.
    void FillStyleList(const CStyleList* styles);
    std::vector<ItemStyle*> GetSelectedStyles();
    void ShowStyle();
    void ResetFonts();
    void ResetBackgrounds();
    void StoreColorToSelected(bool background);

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    LexerInfoMap m_copy;
    QString m_themeCopy;
    bool m_copied = false;
    QListWidget* m_list = nullptr;
    CXPColorPicker* m_fore = nullptr;
    CXPColorPicker* m_back = nullptr;
    QCheckBox* m_fillEol = nullptr;
    QGroupBox* m_group = nullptr;
};
