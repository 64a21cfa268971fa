// The program's tab control: paints the strip, the tabs and the page frame in the main window's colours.
#pragma once

#include "platform/Win32xx/Tab.h"

class QPainter;

class CMyTab : public Win32xx::CTab {
    Q_OBJECT
public:
    explicit CMyTab(QWidget* parent = nullptr);

    intptr_t OnNotifyReflect(Win32xx::NotifyHeader* header) override;
    void SetOwnerDraw(bool ownerDraw) override;

    // Replaces the tab's item data (the document tabs keep their document there).
    virtual bool SetTabParam(int index, quintptr value);
    // The tab at a client point, or -1.
    int HitTest(const QPoint& point) const;
    // Finds the strip's scroll arrows and, on a themed main window, paints them in its colours.
    void SubclassUpDown();

protected:
    // The arrows are taken over before the strip is first painted: a take-over while painting would
    // repaint them in a second pass.
    void showEvent(QShowEvent* event) override;
    void Paint(QPainter& painter) override;
    virtual void DrawTabs(QPainter& painter);
    virtual void DrawTabIcon(int index, QPainter& painter) {}
    virtual void DrawTabText(int index, QPainter& painter) {}
    virtual void DrawTabCloseButton(int index, QPainter& painter) {}
    virtual void DrawTabBorder(QPainter& painter, const QRect& page);
    virtual void ShowTabContextMenu() {}
    // True for strips whose tabs stop before the scroll arrows instead of running under them.
    virtual bool StopsAtScrollArrows() const { return false; }
};

// Paints a tab strip's scroll arrows as two boxes with triangles, the box under the cursor in white.
void DrawUpDownArrows(QWidget* arrowButton, QPainter& painter, const QRect& client);
