// Base of every list: selected rows in the highlight colours, notifications as overridable
// operations, a virtual row count, and a single column kept as wide as the list.
#pragma once

#include "platform/Win32xx/ListView.h"

class CSelectionHighlightDelegate;
class QStyleOptionViewItem;

// What a virtual list is asked for one cell: its text (the display) or its tip (the info tip).
struct ListDispInfo {
    int item = 0;
    int subItem = 0;
    QString text;
};

class CMyListView : public Win32xx::CListView {
    Q_OBJECT
public:
    explicit CMyListView(QWidget* parent = nullptr);

    // Rows whose cells come from OnGetDispInfo; the same count again only repaints.
    virtual void SetVirtualItemCount(int count);
    int GetVirtualItemCount() const { return m_virtualCount; }
    // Selects and focuses the one item (none for an index outside the list); returns the item count.
    int SelectItem(int index);
    // Every column as wide as the larger of its contents and its heading.
    void AutoSizeColumns();
    // A list with exactly one column keeps it at the client width less a scroll-bar width.
    virtual void AutoSizeSingleColumn();
    void SetCustomDrawOff(bool off);
    bool IsCustomDrawOff() const { return m_customDrawOff; }
    // The texts and tips are file names or paths, shown as they truly read.
    void ShowTextsAsFileNames();
    void keyboardSearch(const QString& search) override;

protected:
    // The colours of one cell; the base paints selected rows in the highlight colours.
    virtual void OnCustomDraw(QStyleOptionViewItem& option, const QModelIndex& index);
    // Type-ahead in a virtual list: the row to go to, or -1.
    virtual int OnFindItem(const QString& text, int start) { return -1; }
    virtual void OnGetDispInfo(ListDispInfo& info) {}
    virtual void OnGetInfoTip(ListDispInfo& info) {}
    virtual void OnClick() {}
    virtual void OnRightClick() {}
    virtual void OnDoubleClick() {}

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    class VirtualModel;
    friend class VirtualModel;

    CSelectionHighlightDelegate* m_delegate;
    VirtualModel* m_virtualModel = nullptr;
    bool m_customDrawOff = false;
    int m_virtualCount = 0;
};
