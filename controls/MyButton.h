// The program's push button: the style's button face with a hover look; the content comes from a hook.
#pragma once

#include "platform/Win32xx/Button.h"

class QPainter;

class CMyButton : public Win32xx::CButton {
    Q_OBJECT
public:
    explicit CMyButton(QWidget* parent = nullptr);

    void SetFlat(bool flat);
    bool IsFlat() const { return m_flat; }
    bool IsHot() const { return m_hot; }

protected:
    // Draws what the button shows inside its face; the base draws nothing.
    virtual bool DrawContent(QPainter& painter, QRect& content) { return true; }

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hot = false;
    bool m_flat = false;
};
