// The dialog banner: gradient background, edge line, icon, bold title and caption.
#include "controls/TamSideBannerWnd.h"

#include "core/util/Log.h"
#include "platform/Win32xx/Resource.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QSet>

using Win32xx::ColorFromRef;

// The do/while wrapper makes the macro a single statement. It only reports the failure, so callers
// test the pointer again and return themselves.
#define BANNER_ASSERT(expr) \
    do { if (!(expr)) AssertFailedA(#expr, "TamSideBannerWnd", __LINE__); } while (0)

bool CWndUtil::RegisterWindowClass()
{
    // One set serves the whole process. Inserting a name it already holds changes nothing, so
    // every banner can register from its constructor.
    static QSet<QString> registered;
    registered.insert(m_className);
    return true;
}

CTamSideBannerWnd::CTamSideBannerWnd() : CWndUtil(QStringLiteral("QuilldexDlgBanner"))
{
    m_titleFont = QApplication::font();
    m_titleFont.setPointSizeF(11);
    m_captionFont = QApplication::font();
    m_captionFont.setPointSizeF(8.5);
    // Qt does not clear an opaque widget before painting, so whatever DrawBackground leaves
    // uncovered keeps undefined pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    RegisterWindowClass();
}

// Attach comes first because KeepTextWhole needs the window and the edge. The pending colours and
// the edge colour then replace those set through the single setters before this call.
// m_pendingText starts at 0 and SetColors never stores -1, so both text colours are written here,
// black by default.
void CTamSideBannerWnd::Create(QWidget* dialog)
{
    BANNER_ASSERT(dialog != nullptr);
    if (dialog == nullptr)
        return;
    Attach(dialog, EdgeTop);
    // Qt's logical pixels already carry the display scale, so the thickness and margins stay as they are.
    if (m_pendingStart != -1)
        m_startColor = quint32(m_pendingStart);
    if (m_pendingEnd != -1)
        m_endColor = quint32(m_pendingEnd);
    if (m_pendingText != -1) {
        m_titleColor = quint32(m_pendingText);
        m_captionColor = quint32(m_pendingText);
    }
    m_edgeColor = 0xA0A0A0;
    // Done once: a font given to SetTitleFont before Create turns bold, one given afterwards is
    // used as it is. It precedes KeepTextWhole because bold text is wider.
    if (!m_boldTitle) {
        m_titleFont.setBold(true);
        m_boldTitle = true;
    }
    KeepTextWhole();
    update();
}

bool CTamSideBannerWnd::Attach(QWidget* window, int edge)
{
    BANNER_ASSERT(window != nullptr);
    if (window == nullptr)
        return false;
    if (m_attached != nullptr)
        m_attached->removeEventFilter(this);
    m_attached = window;
    // GrowWindow, ShiftChildren and Strip all read m_edge, so it must be set before them.
    m_edge = edge;
    GrowWindow(m_size);
    ShiftChildren(m_size);
    CWnd::Create(window);
    setGeometry(Strip());
    show();
    raise();
    window->installEventFilter(this);
    return true;
}

// For a 400 x 300 client and a thickness of 50, the right edge gives x 350 and the bottom edge y
// 250, both 50 thick. The default case also serves m_edge 0, its value before Attach.
QRect CTamSideBannerWnd::Strip() const
{
    if (m_attached == nullptr)
        return {};
    const QRect client = m_attached->rect();
    switch (m_edge) {
    case EdgeLeft: return {0, 0, m_size, client.height()};
    case EdgeRight: return {client.width() - m_size, 0, m_size, client.height()};
    case EdgeBottom: return {0, client.height() - m_size, client.width(), m_size};
    default: return {0, 0, client.width(), m_size};
    }
}

// Only a banner on the left or top displaces children, since positions count from the top left
// corner. A negative delta moves them back.
void CTamSideBannerWnd::ShiftChildren(int delta)
{
    if (m_attached == nullptr || (m_edge != EdgeLeft && m_edge != EdgeTop))
        return;
    if (QLayout* layout = m_attached->layout()) {
        // A laid-out window moves its children by a wider margin on that edge.
        QMargins margins = layout->contentsMargins();
        if (m_edge == EdgeTop)
            margins.setTop(margins.top() + delta);
        else
            margins.setLeft(margins.left() + delta);
        layout->setContentsMargins(margins);
        return;
    }
    for (QObject* child : m_attached->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // The banner is placed by Strip, and a child that is a window has a screen position that
        // must not shift with the contents.
        if (w == nullptr || w == this || w->isWindow())
            continue;
        w->move(w->pos() + (m_edge == EdgeTop ? QPoint(0, delta) : QPoint(delta, 0)));
    }
}

// The thickness adds to the height for a top or bottom banner and to the width for a side one: 400
// x 300 with a delta of 50 becomes 400 x 350 or 450 x 300. A window with a layout is left alone
// here.
void CTamSideBannerWnd::GrowWindow(int delta)
{
    if (m_attached == nullptr || m_attached->layout() != nullptr)
        return;
    const bool vertical = m_edge == EdgeTop || m_edge == EdgeBottom;
    m_attached->resize(m_attached->width() + (vertical ? 0 : delta), m_attached->height() + (vertical ? delta : 0));
}

void CTamSideBannerWnd::SetSize(int size)
{
    if (m_attached != nullptr) {
        // Only the difference is applied: going from 50 to 70 shifts and grows by 20. Before
        // Attach the size is just stored.
        const int delta = size - m_size;
        ShiftChildren(delta);
        GrowWindow(delta);
        // Strip reads m_size, so the new value must be in place first. The resize in GrowWindow
        // can reach eventFilter while the old one still holds.
        m_size = size;
        setGeometry(Strip());
        m_attached->update();
    }
    m_size = size;
}

void CTamSideBannerWnd::SetEdge(int edge)
{
    const int size = m_size;
    // Shrinking to 0 undoes the shift and growth on the old edge. Changing m_edge before that
    // would take them back from the wrong side.
    SetSize(0);
    m_edge = edge;
    SetSize(size);
}

void CTamSideBannerWnd::UpdatePosition()
{
    setGeometry(Strip());
}

void CTamSideBannerWnd::SetTitle(const QString& text)
{
    m_title = text;
    KeepTextWhole();
    update();
}

void CTamSideBannerWnd::SetCaption(const QString& text)
{
    m_caption = text;
    KeepTextWhole();
    update();
}

// With a margin of 5, a 32 pixel icon, a title of 120 and a caption of 4 + 150, the window needs
// 15 + 32 + 154 = 201. The minimum is only raised, so a shorter text later does not lower it.
void CTamSideBannerWnd::KeepTextWhole()
{
    if (m_attached == nullptr || (m_edge != EdgeTop && m_edge != EdgeBottom))
        return;
    // As DrawTitleText lays it out: margin, icon, margin, text, and a margin after it.
    const int icon = m_icon.isNull() ? 0 : qRound(m_icon.width() / qMax<qreal>(1, m_icon.devicePixelRatio()));
    const int title = QFontMetrics(m_titleFont).horizontalAdvance(m_title);
    const int caption = m_captionMargin.x() + QFontMetrics(m_captionFont).horizontalAdvance(m_caption);
    const int needed = 3 * m_titleMargin.x() + icon + qMax(title, caption);
    if (m_attached->minimumWidth() < needed)
        m_attached->setMinimumWidth(needed);
}

bool CTamSideBannerWnd::SetIcon(int iconId, int position, bool owned)
{
    Q_UNUSED(owned);
    // The position changes even when the icon fails to load; the previous icon then stays.
    m_iconPos = position;
    const QPixmap icon = Win32xx::LoadIconPixmap(iconId, Win32xx::kLargeIconSize);
    if (icon.isNull())
        return false;
    m_icon = icon;
    KeepTextWhole();
    update();
    return true;
}

// Nothing shows until Create applies these values. The 64-bit type keeps -1 apart from every
// 32-bit colour.
void CTamSideBannerWnd::SetColors(qint64 start, qint64 end, qint64 text)
{
    if (start != -1)
        m_pendingStart = start;
    if (end != -1)
        m_pendingEnd = end;
    if (text != -1)
        m_pendingText = text;
}

bool CTamSideBannerWnd::eventFilter(QObject* watched, QEvent* event)
{
    // The strip follows the client size, and raising it keeps it above its siblings. The event
    // still goes on to the window.
    if (watched == m_attached && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        setGeometry(Strip());
        raise();
    }
    return CWnd::eventFilter(watched, event);
}

void CTamSideBannerWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    OnPaint(painter);
}

void CTamSideBannerWnd::OnPaint(QPainter& painter)
{
    DrawBackground(painter, rect());
    DrawTitleText(painter, rect());
}

void CTamSideBannerWnd::DrawBackground(QPainter& painter, const QRect& r)
{
    const bool gradient = (m_backStyle & BackGradient) != 0;
    // Solid wins over gradient, and gradient over tiles, when several style bits are set.
    if ((m_backStyle & BackSolid) != 0 || (gradient && m_startColor == m_endColor)) {
        painter.fillRect(r, ColorFromRef(m_startColor));
    } else if (gradient) {
        // A top or bottom banner blends along its length unless m_reverse turns the blend
        // downwards; a side banner blends downwards either way.
        const bool horizontal = (m_edge == EdgeTop || m_edge == EdgeBottom) && !m_reverse;
        QLinearGradient fill(r.topLeft(), horizontal ? r.topRight() : r.bottomLeft());
        fill.setColorAt(0, ColorFromRef(m_startColor));
        fill.setColorAt(1, ColorFromRef(m_endColor));
        painter.fillRect(r, fill);
    } else if ((m_backStyle & BackTiled) != 0 && !m_bitmap.isNull()) {
        painter.drawTiledPixmap(r.adjusted(-1, -1, 1, 1), m_bitmap);
    }
    DrawEdgeLine(painter, r);
}

// The line lies on the side facing the window's contents, such as the bottom of a top banner.
void CTamSideBannerWnd::DrawEdgeLine(QPainter& painter, const QRect& r)
{
    painter.save();
    painter.setPen(QPen(ColorFromRef(m_edgeColor), 1));
    switch (m_edge) {
    case EdgeLeft: painter.drawLine(r.topRight(), r.bottomRight()); break;
    case EdgeRight: painter.drawLine(r.topLeft(), r.bottomLeft()); break;
    case EdgeBottom: painter.drawLine(r.topLeft(), r.topRight()); break;
    default: painter.drawLine(r.bottomLeft(), r.bottomRight()); break;
    }
    painter.restore();
}

void CTamSideBannerWnd::DrawIcon(QPainter& painter, QRect& textRect)
{
    const int w = qRound(m_icon.width() / qMax<qreal>(1, m_icon.devicePixelRatio()));
    const int h = qRound(m_icon.height() / qMax<qreal>(1, m_icon.devicePixelRatio()));
    const QRect r = rect();
    int x = r.left() + m_titleMargin.x();
    // With both side bits set, or neither, the icon goes before the text. In a 400 wide banner an
    // icon of 32 after the text starts at 399 + 1 - 5 - 32 = 363, and the text rectangle ends at
    // 362.
    if ((m_iconPos & IconAfter) != 0 && (m_iconPos & IconBefore) == 0) {
        x = r.right() + 1 - m_titleMargin.x() - w;
        textRect.setRight(x - 1);
    } else {
        textRect.setLeft(x + w);
    }
    int y = r.top() + (r.height() - h) / 2;
    if ((m_iconPos & IconNear) != 0)
        y = r.top() + 1;
    else if ((m_iconPos & IconFar) != 0)
        y = r.bottom() - h;
    painter.drawPixmap(x, y, m_icon);
}

// The rectangle is a copy that DrawIcon narrows, so the text stays beside the icon. With an icon
// of 32 in front, the title starts at 5 + 32 + 5 = 42, matching the margins KeepTextWhole counts.
void CTamSideBannerWnd::DrawTitleText(QPainter& painter, QRect r)
{
    if (!m_icon.isNull())
        DrawIcon(painter, r);
    painter.save();
    const QFontMetrics titleMetrics(m_titleFont);
    const int titleX = r.left() + m_titleMargin.x();
    const int titleY = r.top() + m_titleMargin.y();
    painter.setFont(m_titleFont);
    painter.setPen(ColorFromRef(m_titleColor));
    painter.drawText(QRect(titleX, titleY + 3, qMax(0, r.right() - titleX), titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_title);
    painter.setFont(m_captionFont);
    painter.setPen(ColorFromRef(m_captionColor));
    const int captionX = titleX + m_captionMargin.x();
    // The caption hangs below the title by the title font's height, so a larger title font pushes
    // it down.
    const int captionY = titleY + m_captionMargin.y() + titleMetrics.height();
    painter.drawText(QRect(captionX, captionY, qMax(0, r.right() - captionX), QFontMetrics(m_captionFont).height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
    painter.restore();
}
