// The 216 web colours and 12 custom ones: a choice inserts "#rrggbb" into the text view.
#pragma once

#include "controls/ColorPopup.h"

class CWebColorPopup : public CColorPopup {
    Q_OBJECT
public:
    CWebColorPopup(CTextEditView* view, const QString& defaultText, const QString& customText);

    void InitGrid() override;
    void DrawCell(QPainter& painter, int cell) override;
    void EndSelection(int code) override;
    quint32 GetCellColor(int cell) const override;

private:
    CTextEditView* m_view;
};
