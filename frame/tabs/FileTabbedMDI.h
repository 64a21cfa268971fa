// One tab group: a tab strip whose pages are the documents' split views.
#pragma once

#include <QWidget>

class CDocument;
class CFileTab;
class CSplitView;
class TabGroupArea;

class CFileTabbedMDI : public QWidget {
    Q_OBJECT
public:
    CFileTabbedMDI(TabGroupArea* area, QWidget* parent = nullptr);
    ~CFileTabbedMDI() override;

    CFileTab* GetTab() const { return m_tab; }
    TabGroupArea* GetArea() const { return m_area; }
    // Adds a tab at the end for the split view's document and selects it; the group owns the page.
    CSplitView* AddMDIChild(CSplitView* view, const QString& text);
    // Shows the text (0), hex (1) or preview (2) view of the split view.
    int ShowChildView(CSplitView* view, int kind);
    // Destroys whichever of the text and hex views does not match the document's mode.
    int DestroyChildViews(CSplitView* view);
    int DestroyTextView(CSplitView* view);
    int DestroyHexView(CSplitView* view);
    int Count() const;
    CDocument* ActiveDocument() const;
    CSplitView* ActiveSplitView() const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TabGroupArea* m_area;
    CFileTab* m_tab;
};
