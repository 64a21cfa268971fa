// One entry of a text view's context menu or of the context button.
#pragma once

#include <QString>
#include <vector>

// Id 0 is a separator; an entry with sub-items is a sub-menu.
struct TextViewMenuItem {
    int id = 0;
    QString text;
    int icon = -1;
    std::vector<TextViewMenuItem> subItems;
};
