// A button showing a small triangle; it can pop a menu next to itself.
#pragma once

#include "controls/MyButton.h"

#include <QPolygon>

class CContextMenu;

class CArrowButton : public CMyButton {
    Q_OBJECT
public:
    enum Direction { Down = 0, Up = 1, Left = 2, Right = 3 };

    explicit CArrowButton(int direction = Down, QWidget* parent = nullptr);

    void SetDirection(int direction);
    int GetDirection() const { return m_direction; }

    // The triangle for a rectangle (the three corners), as DrawArrow fills it.
    static QPolygon ArrowPolygon(const QRect& r, int direction);
    static void DrawArrow(QPainter& painter, const QRect& r, int direction, const QColor& color);
    void DrawArrow(QPainter& painter, const QRect& r, const QColor& color) const;
    // Draws the arrow at the right edge with a divider and narrows the content rectangle.
    void DrawArrowSection(QPainter& painter, QRect& content) const;
    // Where TrackMenu shows the menu, in screen coordinates.
    QPoint MenuAnchor() const;
    // Shows the menu beside the button; returns what CContextMenu::TrackPopup returns.
    int TrackMenu(CContextMenu& menu, bool returnCommand);

protected:
    bool DrawContent(QPainter& painter, QRect& content) override;
    QColor ArrowColor() const;

private:
    int m_direction;
};
