// The window library's list view in report style: rows of columns, without a tree.
#pragma once

#include "platform/Win32xx/WndBase.h"

#include <QTreeView>

class QStandardItemModel;

namespace Win32xx {

class CListView : public QTreeView, public CWndBase {
    Q_OBJECT
public:
    explicit CListView(QWidget* parent = nullptr);

    // Puts the control into a parent (null keeps the current one) and runs OnAttach the first time.
    void Create(QWidget* parent = nullptr);
    bool IsWindow() const { return m_created; }

    // Rows kept by the control itself (unless a derived list sets a model of its own).
    int InsertColumn(int column, const QString& heading, int width = 100);
    int InsertItem(int item, const QString& text);
    void SetItemText(int item, int subItem, const QString& text);
    QString GetItemText(int item, int subItem = 0) const;
    void SetItemData(int item, quintptr value);
    quintptr GetItemData(int item) const;
    int GetItemCount() const;
    int GetColumnCount() const;
    bool IsItemSelected(int item) const;

private:
    QStandardItemModel* m_items;
    bool m_created = false;
};

} // namespace Win32xx
