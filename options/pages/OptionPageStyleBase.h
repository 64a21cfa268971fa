// The base of the colour pages: colour buttons bound to one field of a named style, edits applied to
// the style lists at once and shown in every view, and the copies of the lists Cancel puts back.
#pragma once

#include "options/pages/OptionPage.h"

#include "core/language/StyleList.h"

#include <QStringList>

#include <map>

class CXPColorPicker;
class ItemStyle;

// A colour button and the field it edits: looked up by list and style name each time, so a theme
// switch that replaces the lists leaves nothing dangling.
struct ColorBinding {
    int buttonId;
    const char* list;
    const char* style;  // alternatives separated by "|", the first the list has taken
    bool background;
};

class OptionPageStyleBase : public OptionPage {
public:
    using OptionPage::OptionPage;

    QWidget* Build(QWidget* parent) override
    {
        m_pickers.clear();
        return OptionPage::Build(parent);
    }
    // Cancel: every list the page copied is put back.
    void Cancel() override;

    // The style of a list by name (or "|"-separated alternatives), or null.
    static ItemStyle* FindStyle(const QString& list, const QString& style);
    // Sets the styles-changed flag and has every view apply its styles again.
    static void NotifyStylesChanged();

protected:
    // Makes the button of a binding; choosing a colour stores only that binding's field.
    CXPColorPicker* AddColorPicker(QWidget* parent, const ColorBinding& binding);
    // Each button shows its field now (after a theme change too); buttons without a style are disabled.
    void ShowColors();
    // Copies the lists for Cancel; run when the page is built.
    void TakeCopies(const QStringList& lists);
    // Follows theme switches: the buttons show the new theme's colours.
    void FollowStyleChanges(QWidget* page);

private:
    std::vector<std::pair<CXPColorPicker*, ColorBinding>> m_pickers;
    std::map<QString, CStyleList> m_copies;
};
