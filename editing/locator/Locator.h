// The locator strip: the active document scaled to the strip's height, with bookmarks, changes and
// find matches in three lanes, the visible band, the caret line and a lens under the mouse.
#pragma once

#include "core/services/ILocatorBar.h"
#include "editing/locator/LocatorMarks.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>
#include <vector>

class CTextEditView;

class CLocator : public QWidget {
    Q_OBJECT
public:
    explicit CLocator(QWidget* parent = nullptr);

    // The lines of the active document that the find results hold (none by default); asked at every
    // refresh, so it must be cheap.
    void SetMatchedLines(std::function<LocatorMatchedLines()> source) { m_matchedLines = std::move(source); }
    // The view the strip shows; the frame's active text view by default.
    void SetViewSource(std::function<CTextEditView*()> source) { m_view = std::move(source); }
    // The strip as last painted, lens included.
    const QImage& Picture() const { return m_picture; }
    // Repaints the strip when what it shows changed since it was last painted (after a caret or text change).
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // What the picture is drawn from, apart from the lens.
    struct Scene {
        CTextEditView* view = nullptr;
        long long document = 0;
        long long count = 1;
        long long first = 0;
        long long last = 0;
        long long caret = 0;
        QSize size;
        unsigned marks = 0;
        LocatorMatchedLines matched;
        bool operator==(const Scene&) const = default;
    };
    // The rows of the matched lines, one per pixel row at most, and what they were found for.
    struct MatchedRows {
        LocatorMatchedLines lines;
        long long count = 0;
        int height = -1;
        LocatorMarks::Rows rows;
    };

    Scene TakeScene();
    CTextEditView* View() const;
    void Draw();
    const LocatorMarks::Rows& RowsOfMatches(const Scene& scene);
    void DrawLens(QPainter& painter);
    void GoToLineAt(int y);

    QImage m_picture;
    QPoint m_mouse;
    std::function<LocatorMatchedLines()> m_matchedLines;
    std::function<CTextEditView*()> m_view;
    LocatorMarks m_marks;
    MatchedRows m_matchedRows;
    Scene m_drawn;
};
