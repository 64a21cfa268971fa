// A button showing a colour swatch beside a drop-down arrow; the base of the colour pickers.
#pragma once

#include "controls/ArrowButton.h"

class CColorButton : public CArrowButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    // The swatch colour (red in the low byte); the pickers repaint the button after changing it.
    void SetColor(quint32 color) { m_color = color; update(); }
    quint32 GetColor() const { return m_color; }

protected:
    bool DrawContent(QPainter& painter, QRect& content) override;

private:
    quint32 m_color = 0xFFFFFF;
};
