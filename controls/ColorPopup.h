// The colour popup: 40 named colours and 16 custom ones with "More...", which opens the colour dialog.
#pragma once

#include "controls/GridPopup.h"

#include <array>
#include <functional>
#include <optional>

class CTextEditView;

// The 16 custom colours shared by the popups and the system colour dialog, for the process's life.
std::array<quint32, 16>& CustomColors();
// "#rrggbb" of a colour value with red in the low byte.
QString WebColorText(quint32 color);
// Swaps the red and blue bytes (0xRRGGBB to a colour value with red in the low byte, and back).
quint32 RgbToColorRef(quint32 color);

class CColorPopup : public CGridPopup {
    Q_OBJECT
public:
    // The colour dialog behind "More...": the chosen colour, or none when cancelled. Tests install their own.
    using ColorChooser = std::function<std::optional<quint32>(quint32 initial, bool solidOnly, QWidget* parent)>;
    static ColorChooser SetColorChooser(ColorChooser chooser);

    static constexpr quint32 kDefaultColor = 0xFF000000;

    CColorPopup(quint32 initial, QWidget* owner, const QString& defaultText, const QString& customText);

    void InitGrid() override;
    void SetHotCell(int cell) override;
    void DrawCell(QPainter& painter, int cell) override;
    void EndSelection(int code) override;

    virtual quint32 GetCellColor(int cell) const;
    void FindColor(quint32 color);
    int MarkedCell() const { return m_marked; }
    quint32 CurrentColor() const { return m_current; }
    static QString ColorName(int cell);

protected:
    // The popup's owner (a text view, a colour button) was closed while the colour dialog was open: the popup
    // went with it, so the caller returns at once.
    static constexpr int kSelectionGone = -1;
    // Takes the colour of the choice (the dialog for "More..."); the code after it (2029 when nothing was
    // chosen, kSelectionGone when the popup is gone).
    int ChooseColor(int code, bool solidOnly);
    void DrawColorCell(QPainter& painter, int cell);

    quint32 m_initial;
    quint32 m_current;
    int m_marked = -1;
    int m_customCount = 16;
};
