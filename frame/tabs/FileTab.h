// The document tabs' strip: colours by document state, icons, close boxes, drag to swap or to move to
// the other group, double clicks, the wheel and the tab menu.
#pragma once

#include "controls/MyTab.h"

class CDocument;
class CFileTabbedMDI;

class CFileTab : public CMyTab {
    Q_OBJECT
public:
    explicit CFileTab(CFileTabbedMDI* group);

    CDocument* GetTabDocument(int index) const;
    int FindDocumentTab(const CDocument* doc) const;
    // Takes the tab's page out without destroying it; the first remaining tab is selected.
    QWidget* DetachTabPage(int index);
    // Close boxes and tab sizes as the settings and the owner drawing ask.
    void UpdatePadding();
    // The close box of a tab in client coordinates; empty when the tabs show none.
    QRect GetCloseRect(int index) const;
    // Text colours, icons and tooltips of every tab from its document.
    void RefreshTabLook();
    void OnTabDoubleClick(const QPoint& point);
    void ShowContextMenu(const QPoint& globalPos);
    void SetOwnerDraw(bool ownerDraw) override;

    // The colour of a tab's text (modified wins over read-only; others dimmed when asked).
    static QColor TabTextColour(const CDocument* doc, bool selected);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DrawTabIcon(int index, QPainter& painter) override;
    void DrawTabText(int index, QPainter& painter) override;
    void DrawTabCloseButton(int index, QPainter& painter) override;

private:
    bool OnMousePress(const QPoint& point);
    bool OnMouseMove(const QPoint& point, Qt::MouseButtons buttons);
    bool OnMouseRelease(const QPoint& point);
    void ClosePressedTab(const QPoint& point);

    CFileTabbedMDI* m_group;
    bool m_dragging = false;
    int m_dragStart = -1;
    bool m_closePressed = false;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
};
