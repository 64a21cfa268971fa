// A popup grid of cells picked with the mouse or the keyboard: the base of the colour, web colour,
// symbol and table-size popups.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class CTextEditView;

class CGridPopup : public QWidget {
    Q_OBJECT
public:
    // Selection codes: a choice was made, or the popup was cancelled.
    static constexpr int kSelectionOk = 2028;
    static constexpr int kSelectionCancel = 2029;
    // The special cells, present while their text is not empty.
    static constexpr int kBottomCell = -2;
    static constexpr int kTopCell = -3;

    // Null texts leave the top (default) or the bottom (custom) cell out.
    CGridPopup(QWidget* owner, const QString& defaultText, const QString& customText);

    // Lays out the grid and shows the popup with its top-left corner at the screen point.
    bool Create(const QPoint& screenPos);
    // Shows the popup at the bottom-left corner of a button.
    bool CreateBelow(QWidget* button);

    bool GetCellRect(int cell, QRect& rect) const;
    int CellIndex(int row, int column) const;
    int CellRow(int cell) const;
    int CellColumn(int cell) const;

    int Count() const { return m_count; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int HotCell() const { return m_hot; }
    bool HasTopCell() const { return !m_defaultText.isEmpty(); }
    bool HasBottomCell() const { return !m_customText.isEmpty(); }
    QString BottomText() const { return m_customText; }
    QString TopText() const { return m_defaultText; }
    QWidget* Owner() const { return m_owner; }

    // The cell an arrow key leads to from the hot cell (Qt::Key_Up, Down, Left, Right).
    int KeyTarget(int key) const;
    // The cell under a client point; -1 for none.
    int CellAt(const QPoint& clientPos) const;

    virtual void InitGrid();
    virtual void SetHotCell(int cell);
    virtual void DrawCell(QPainter& painter, int cell);
    virtual void EndSelection(int code);
    virtual void ClosePopup();

signals:
    // Every popup ends with one of the two codes.
    void selectionEnded(int code);

protected:
    void SetGrid(int count, int columns);
    void SetWindowSize();
    void SetTopText(const QString& text) { m_defaultText = text; }
    void SetBottomText(const QString& text) { m_customText = text; }
    void RedrawCell(int cell);
    // Replaces the view's selection with the text as UTF-8.
    static void ReplaceViewSelection(CTextEditView* view, const QString& text);
    // Hides the popup while a dialog of its own runs, without cancelling it.
    void HideForDialog();

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    int m_count = 300;
    int m_columns = 10;
    int m_rows = 30;
    int m_cellSize = 18;
    int m_margin = 2;
    int m_hot = -1;
    int m_prevHot = 0;

private:
    QString m_defaultText;
    QString m_customText;
    QRect m_topRect;
    QRect m_bottomRect;
    QPointer<QWidget> m_owner;
    bool m_ended = false;
};
