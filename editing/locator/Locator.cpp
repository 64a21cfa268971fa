// Painting and mouse handling of the locator strip.
#include "editing/locator/Locator.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "editing/locator/LocatorGeometry.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Draws a scaled picture of a text view into an image and turns clicks and drags on it into line
// jumps. Each paint takes a snapshot of what the view shows, draws from it and keeps it; a refresh
// compares a new snapshot with the kept one and asks for a repaint only when they differ. The lens
// is not part of the snapshot, so the mouse handlers ask for repaints themselves.
const QColor kLocatorBackground(230, 230, 230);
const QColor kLocatorBand(180, 180, 255);
const QColor kLocatorBorder(100, 100, 100);
const QColor kLocatorBookmark(200, 100, 0);
const QColor kLocatorSaved(0, 200, 0);
const QColor kLocatorUnsaved(200, 0, 0);
const QColor kLocatorMatch(0, 200, 200);
const QColor kLocatorLensEdge(0, 0, 100);

} // namespace

CLocator::CLocator(QWidget* parent) : QWidget(parent)
{
    // Qt then does not clear the widget before painting, so paintEvent must cover all of it, as
    // the full-size picture does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held and the lens would not follow the
    // mouse.
    setMouseTracking(true);
    setFixedWidth(40);
}

CLocator::Scene CLocator::TakeScene()
{
    Scene scene;
    scene.view = View();
    // At least one pixel each way, because an empty QImage cannot be painted on.
    scene.size = QSize(std::max(width(), 1), std::max(height(), 1));
    if (scene.view != nullptr) {
        scene.document = scene.view->Calls().DocPointer();
        scene.count = std::max<long long>(scene.view->GetLineCount(), 1);
        scene.first = scene.view->Calls().FirstVisibleLine();
        scene.last = scene.first + scene.view->Calls().LinesOnScreen();
        scene.caret = scene.view->GetCurrentLine();
        // Called for its effect, with the result dropped; it must come before the generation is
        // read, so that the number belongs to these rows.
        m_marks.RowsOf(scene.view, height());
        scene.marks = m_marks.Generation();
        if (m_matchedLines)
            scene.matched = m_matchedLines();
    }
    return scene;
}

void CLocator::Refresh()
{
    if (TakeScene() != m_drawn)
        update();
}

CTextEditView* CLocator::View() const
{
    return m_view ? m_view() : Services::Frame().GetActiveTextView();
}

void CLocator::Draw()
{
    m_drawn = TakeScene();
    const Scene& scene = m_drawn;
    const int w = width();
    const int h = height();
    m_picture = QImage(scene.size, QImage::Format_RGB32);
    m_picture.fill(kLocatorBackground);
    QPainter painter(&m_picture);
    // At a width of 40 a lane is 13 wide: the dividing lines fall at 12 and 26, and the matches
    // fill 27 to 38.
    const int lane = w / 3;
    const LocatorGeometry::Span band = LocatorGeometry::VisibleBand(scene.first, scene.last, scene.count, h);
    painter.fillRect(0, band.top, w, band.height, kLocatorBand);
    painter.setPen(kLocatorBorder);
    painter.drawLine(lane - 1, 0, lane - 1, h);
    painter.drawLine(2 * lane, 0, 2 * lane, h);
    const int caretY = LocatorGeometry::CaretY(scene.caret, scene.count, h);
    painter.drawLine(0, caretY, w, caretY);
    if (scene.view != nullptr) {
        struct LaneStyle {
            int left;
            int width;
            QColor colour;
        };
        // Unsaved changes are drawn over saved ones.
        const LaneStyle styles[LocatorMarks::LaneCount] = {
            {1, lane - 2, kLocatorBookmark}, {lane, lane, kLocatorSaved}, {lane, lane, kLocatorUnsaved}};
        const auto& marks = m_marks.RowsOf(scene.view, h);
        // The index picks the style, so the styles must stand in the order of the lanes in
        // LocatorMarks.
        for (size_t i = 0; i < marks.size(); ++i)
            for (const LocatorGeometry::Span& row : marks[i])
                painter.fillRect(styles[i].left, row.top, styles[i].width, row.height, styles[i].colour);
        for (const LocatorGeometry::Span& row : RowsOfMatches(scene))
            painter.fillRect(2 * lane + 1, row.top, w - 2 * lane - 2, row.height, kLocatorMatch);
    }
    // Comes last because the lens enlarges the finished picture and ends the painter.
    if (rect().contains(mapFromGlobal(QCursor::pos())) && underMouse())
        DrawLens(painter);
}

const LocatorMarks::Rows& CLocator::RowsOfMatches(const Scene& scene)
{
    MatchedRows& kept = m_matchedRows;
    if (kept.lines == scene.matched && kept.count == scene.count && kept.height == scene.size.height())
        return kept.rows;
    kept = {scene.matched, scene.count, scene.size.height(), {}};
    if (scene.matched == nullptr)
        return kept.rows;
    for (const int line : *scene.matched) {
        // The matches name the file's lines; the strip draws the view's (more in a text broken for reading).
        const sptr_t shown = scene.view->ViewLineOfFileLine(line);
        const LocatorGeometry::Span row = LocatorGeometry::MarkedLine(shown, scene.count, kept.height);
        // Looks only at the last row, which is enough when lines come in ascending order. With
        // 10000 lines on 500 pixels about 20 share a row, and one rectangle serves them.
        if (kept.rows.empty() || kept.rows.back().top != row.top)
            kept.rows.push_back(row);
    }
    return kept.rows;
}

void CLocator::DrawLens(QPainter& painter)
{
    const int h = height();
    const int w = width();
    const int lensHeight = h / 10;
    const int top = m_mouse.y() - h / 20;
    if (lensHeight <= 0)
        return;
    // Takes the middle quarter of the lens area and stretches it over the full height, four times
    // as tall. At a height of 400 the lens is 40 high and shows the 10 rows around the mouse. The
    // copy is needed because the lens is drawn over its own source.
    const QImage source = m_picture.copy(0, top + lensHeight * 3 / 8, w, std::max(lensHeight / 4, 1));
    painter.fillRect(0, top - 1, w, 1, kLocatorLensEdge);
    painter.fillRect(0, top + lensHeight + 1, w, 1, kLocatorLensEdge);
    painter.drawImage(QRect(0, top, w, lensHeight), source);
    // The painter must be finished before the pixels are written directly; the caller cannot draw
    // with it afterwards.
    painter.end();
    // Near the ends of the strip the lens hangs over the edge, so the rows are cut to those the
    // picture has.
    for (int y = std::max(top, 0); y < std::min(top + lensHeight, m_picture.height()); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
        for (int x = 0; x < m_picture.width(); ++x) {
            // Stops at 0, since qRgb keeps only the low 8 bits and -5 would come out as a bright
            // 251.
            const auto darker = [](int c) { return c <= 20 ? 0 : c - 20; };
            pixels[x] = qRgb(darker(qRed(pixels[x])), darker(qGreen(pixels[x])), darker(qBlue(pixels[x])));
        }
    }
}

void CLocator::paintEvent(QPaintEvent*)
{
    Draw();
    QPainter(this).drawImage(0, 0, m_picture);
}

void CLocator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void CLocator::GoToLineAt(int y)
{
    CTextEditView* view = View();
    if (view == nullptr)
        return;
    const long long line = LocatorGeometry::LineAt(y, view->GetLineCount(), height());
    view->Calls().GotoLine(line);
}

void CLocator::mouseMoveEvent(QMouseEvent* event)
{
    m_mouse = event->position().toPoint();
    // Qt keeps the mouse with the strip while the button is held.
    if ((event->buttons() & Qt::LeftButton) != 0)
        GoToLineAt(m_mouse.y());
    // Needed without a button too, so that the lens is redrawn at the new place.
    update();
}

void CLocator::mousePressEvent(QMouseEvent* event)
{
    m_mouse = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        GoToLineAt(m_mouse.y());
    update();
}

void CLocator::mouseReleaseEvent(QMouseEvent*)
{
    update();
}

void CLocator::leaveEvent(QEvent*)
{
    // The repaint removes the lens, as the mouse is no longer over the strip.
    update();
}
