// A history combo drawn flat in the main window's toolbar colours, with a hover and pressed look.
#pragma once

#include "controls/MyComboBox.h"

class CMyThemeComboBox : public CMyComboBox {
    Q_OBJECT
public:
    explicit CMyThemeComboBox(QWidget* parent = nullptr);

    bool IsHot() const { return m_hot; }
    bool IsDropped() const { return m_dropped; }
    // The drop button's area in client coordinates.
    QRect DropButtonRect() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    void DrawFrame(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SetHot(bool hot);

    bool m_hot = false;
    bool m_dropped = false;
};
