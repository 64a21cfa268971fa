// The quick-find combo of the main toolbar: its list is the find history, Enter or a chosen item runs Find
// Next with its text.
#pragma once

#include "controls/MyThemeComboBox.h"

#include <functional>

class CTextFindReplaceDlg;

class CToolbarFindCombo : public CMyThemeComboBox {
    Q_OBJECT
public:
    // The floating Find page, whose Find Next the combo runs; the hex find of a document in hex mode.
    using PageSource = std::function<CTextFindReplaceDlg*()>;
    using HexFind = std::function<void(const QString& text)>;

    CToolbarFindCombo(PageSource findPage, HexFind hexFind, QWidget* parent = nullptr);

    // Finds the edit text (or the item chosen from the list) in the active document.
    void FindText(bool useEditText, int chosenIndex = -1);

private:
    PageSource m_findPage;
    HexFind m_hexFind;
};
