// The colour buttons of the option pages and the colour popups they open.
#pragma once

#include "controls/ColorButton.h"

#include <QPushButton>

// What a colour popup reports its choice to.
class CColorPicker {
public:
    virtual ~CColorPicker() = default;
    virtual void SetColor(quint32 color) = 0;
    virtual quint32 GetColor() const = 0;
};

// A colour button with the drop-down arrow section (the option pages' pickers).
class CXPColorPicker : public CColorButton, public CColorPicker {
    Q_OBJECT
public:
    explicit CXPColorPicker(QWidget* parent = nullptr);
    void SetColor(quint32 color) override { CColorButton::SetColor(color); }
    quint32 GetColor() const override { return CColorButton::GetColor(); }

signals:
    // The popup ended: 2028 with a colour, 2029 cancelled (the colour is then as it was).
    void colorSelection(int code);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A plain push button with a swatch image.
class CSimpColorPicker : public QPushButton, public CColorPicker {
    Q_OBJECT
public:
    explicit CSimpColorPicker(QWidget* parent = nullptr);
    void SetColor(quint32 color) override;
    quint32 GetColor() const override { return m_color; }

signals:
    void colorSelection(int code);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    quint32 m_color = 0;
};
