// The HTML special characters: a choice inserts the character's entity into the text view.
#pragma once

#include "controls/GridPopup.h"

class CTextEditView;

class CSymbolPopup : public CGridPopup {
    Q_OBJECT
public:
    explicit CSymbolPopup(CTextEditView* view);

    void InitGrid() override;
    void SetHotCell(int cell) override;
    void DrawCell(QPainter& painter, int cell) override;
    void EndSelection(int code) override;

    // The character of a cell and its named reference ("&eacute;"); empty outside the table.
    static QString CellCharacter(int cell);
    static QString CellEntity(int cell);
    static int SymbolCount();

private:
    CTextEditView* m_view;
};
