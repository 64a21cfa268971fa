// The window library's tab control: a tab strip over pages (views), one page shown at a time.
#pragma once

#include "platform/Win32xx/WndBase.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class QTabBar;
class QToolButton;

namespace Win32xx {

class CTab : public QWidget, public CWndBase {
    Q_OBJECT
public:
    explicit CTab(QWidget* parent = nullptr);
    ~CTab() override;

    // Pages. The tab control owns a page's view while the page exists.
    int AddTabPage(QWidget* view, const QString& text, int image = -1);
    // Removes the page and gives its view back to the caller (unparented, hidden).
    QWidget* RemoveTabPage(int index);
    void SelectPage(int index);
    // Exchanges two tabs with their pages; the selected page stays selected.
    void SwapTabs(int first, int second);
    int GetCurSel() const;
    int GetItemCount() const;
    int FindPage(const QWidget* view) const;
    QWidget* GetView(int index) const;
    QWidget* GetActiveView() const;

    QString GetTabText(int index) const;
    void SetTabText(int index, const QString& text);
    int GetTabImage(int index) const;
    void SetTabImage(int index, int image);
    quintptr GetTabParam(int index) const;
    bool SetItemParam(int index, quintptr value);

    // Images the tabs refer to by index.
    void SetImageList(const QList<QIcon>& images);
    const QList<QIcon>& GetImageList() const { return m_images; }

    // The rectangle of a tab in client coordinates; empty when the strip is hidden or no such tab.
    QRect GetItemRect(int index) const;
    // The page (display) area for a client rectangle: below or above the strip, inset by the border.
    QRect AdjustRect(const QRect& client) const;
    int GetTabHeight() const;
    void SetTabsAtTop(bool top);
    bool IsTabsAtTop() const { return m_tabsAtTop; }

    virtual void SetOwnerDraw(bool ownerDraw);
    bool IsOwnerDraw() const { return m_ownerDraw; }
    // Places the strip and the active view.
    virtual void RecalcLayout();

    QTabBar* GetTabBar() const;
    // The strip's scroll arrows (present while the tabs do not fit).
    QList<QToolButton*> GetScrollButtons() const;
    // The client position of the last mouse click on the strip.
    QPoint GetLastClickPos() const { return m_lastClickPos; }

signals:
    void PageSelected(int index);

protected:
    // Paints the whole control while owner drawing is on (the strip itself draws nothing then).
    virtual void Paint(QPainter& painter) {}
    // True while the strip is not shown (no tabs, or a switch of a derived control).
    virtual bool IsStripHidden() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TabStrip;
    struct Page {
        QWidget* view = nullptr;
        int image = -1;
    };
    void OnCurrentChanged(int index);

    TabStrip* m_bar;
    QList<Page> m_pages;
    QList<QIcon> m_images;
    bool m_tabsAtTop = true;
    bool m_ownerDraw = false;
    QPoint m_lastClickPos;
};

} // namespace Win32xx
