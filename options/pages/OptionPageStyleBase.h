// The base of the colour pages: colour buttons bound to one field of a named style, edits applied to
// the style lists at once and shown in every view, and the copies of the lists Cancel puts back.
#pragma once

#include "options/pages/OptionPage.h"

#include "core/language/StyleList.h"

#include <QStringList>

#include <map>

class CXPColorPicker;
class ItemStyle;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

// A colour button and the field it edits: looked up by list and style name each time, so a theme
// switch that replaces the lists leaves nothing dangling.
struct ColorBinding {
    int buttonId;
    const char* list;
    const char* style;  // alternatives separated by "|", the first the list has taken; "#n" by position
    bool background;
};

class OptionPageStyleBase : public OptionPage {
public:
    using OptionPage::OptionPage;

    QWidget* Build(QWidget* parent) override
    {
        m_pickers.clear();
        m_fontName = nullptr;
        m_fontSize = nullptr;
        m_fontBits.clear();
        return OptionPage::Build(parent);
    }
    // Cancel: every list the page copied is put back.
    void Cancel() override;

    // The style of a list by name (or "|"-separated alternatives), or null.
    static ItemStyle* FindStyle(const QString& list, const QString& style);
    // Sets the styles-changed flag and has every view apply its styles again.
    static void NotifyStylesChanged();

    // The font families offered: fixed pitch only when asked, each name once.
    static QStringList FontNames(bool fixedPitchOnly);
    // Each font control's state into the styles the font block edits: the current style by default.
    virtual void StoreFontStyle() { StoreFontStyleTo(GetCurrentStyle()); }
    virtual void StoreFontName() { StoreFontNameTo(GetCurrentStyle()); }
    virtual void StoreFontSize() { StoreFontSizeTo(GetCurrentStyle()); }
    // The style the font block edits, or null.
    virtual ItemStyle* GetCurrentStyle() { return nullptr; }
    // Shows the current style's font: unset values (empty name, "Default", size below 1, bits -1) show the
    // reference style's ("Default" of "TextEditor").
    void ShowStyleFont();

protected:
    // One font control's state into a style; nothing for null or a control the page lacks.
    void StoreFontStyleTo(ItemStyle* style) const;
    void StoreFontNameTo(ItemStyle* style) const;
    void StoreFontSizeTo(ItemStyle* style) const;
    // Makes the button of a binding; choosing a colour stores only that binding's field.
    CXPColorPicker* AddColorPicker(QWidget* parent, const ColorBinding& binding);
    // Each button shows its field now (after a theme change too); buttons without a style are disabled.
    void ShowColors();
    // Copies the lists for Cancel; run when the page is built.
    void TakeCopies(const QStringList& lists);
    // Follows theme switches: the buttons show the new theme's colours.
    void FollowStyleChanges(QWidget* page);
    // The transparency row: "0%", the slider (1420, 0 to 100), "100%" and the alpha label (1421).
    static QSlider* AddAlphaSlider(QWidget* page, QBoxLayout* layout, QLabel** label);
    // The font name and size lists and the first styleBoxes of the Bold, Italic and Underline boxes;
    // each edit goes into the current style at once.
    void AddFontBlock(QWidget* parent, QBoxLayout* layout, bool fixedPitchOnly, int styleBoxes);

private:
    std::vector<std::pair<CXPColorPicker*, ColorBinding>> m_pickers;
    QComboBox* m_fontName = nullptr;
    QComboBox* m_fontSize = nullptr;
    std::vector<QCheckBox*> m_fontBits;  // Bold, Italic, Underline
    bool m_showingFont = false;
    std::map<QString, CStyleList> m_copies;
};
