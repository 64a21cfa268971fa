// The window library's tab control over QTabBar, with its own page layout.
#include "platform/Win32xx/Tab.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace {

// The strip's own drawing takes "&" for a mnemonic: a tab shows its text as written.
QString BarText(const QString& text)
{
    // "A&B" is handed to the bar as "A&&B" and so appears as "A&B". GetTabText undoes the
    // doubling, so text must go in through here to come out unchanged.
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace

namespace Win32xx {

// The strip: draws itself only while the control is not owner-drawn.
class CTab::TabStrip : public QTabBar {
public:
    explicit TabStrip(CTab* owner) : QTabBar(owner), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_owner->IsOwnerDraw())
            QTabBar::paintEvent(event);
    }

    // A crowded strip shortens its tabs only down to this many characters of each name (elided in the
    // middle, so that names alike keep their different ends); beyond that it scrolls. A trailing
    // " (...)", the site of a remote document, comes on top, so "name (site)" keeps as much of its name
    // as "name" does.
    QSize minimumTabSizeHint(int index) const override
    {
        constexpr int kKeptCharacters = 16;
        const QSize full = tabSizeHint(index);
        const QString text = tabText(index);
        qsizetype kept = kKeptCharacters;
        // Position of the last " (" when the text ends with a bracket. For a name of 40 characters
        // followed by " (host)" it is 40 of 47, so 7 is added and 23 characters are kept.
        const qsizetype suffix = text.endsWith(u')') ? text.lastIndexOf(QStringLiteral(" (")) : -1;
        if (suffix > 0)
            kept += text.size() - suffix;
        const int room = fontMetrics().horizontalAdvance(text.left(kept) + QChar(0x2026));
        // The full width less its text is what the icon and padding take, and the room for the
        // shortened text is added to that: 200 - 170 + 90 gives 120. For short names the added
        // ellipsis would make this wider than the full tab, hence the minimum below.
        const int shortened = full.width() - fontMetrics().horizontalAdvance(text) + room;
        return {std::min(full.width(), shortened), full.height()};
    }

private:
    CTab* m_owner;
};

namespace {
constexpr int kBorderLeft = 4;
constexpr int kBorderTop = 4;
constexpr int kBorderRight = 2;
constexpr int kBorderBottom = 4;
} // namespace

CTab::CTab(QWidget* parent) : QWidget(parent), m_bar(new TabStrip(this))
{
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    m_bar->setElideMode(Qt::ElideMiddle);
    m_bar->installEventFilter(this);
    connect(m_bar, &QTabBar::currentChanged, this, &CTab::OnCurrentChanged);
}

CTab::~CTab()
{
    // The strip is a child and is destroyed by the base class, after this class's members are
    // gone. Its events and signals must not reach this object by then.
    m_bar->removeEventFilter(this);
    disconnect(m_bar, nullptr, this, nullptr);
    // The views still here are deleted with this widget's children, after the page list is gone.
    for (const Page& page : m_pages) {
        if (page.view != nullptr)
            disconnect(page.view, &QObject::destroyed, this, nullptr);
    }
}

int CTab::AddTabPage(QWidget* view, const QString& text, int image)
{
    Page page;
    page.view = view;
    page.image = image;
    if (view != nullptr) {
        view->setParent(this);
        view->hide();
        // A page whose view is destroyed elsewhere loses its tab.
        connect(view, &QObject::destroyed, this, [this](QObject* gone) {
            for (int i = 0; i < m_pages.size(); ++i) {
                if (m_pages.at(i).view == gone) {
                    // By now the view is being destroyed. Clearing the pointer first keeps
                    // RemoveTabPage from hiding or reparenting it.
                    m_pages[i].view = nullptr;
                    RemoveTabPage(i);
                    // The removal has changed the list being walked, so the loop must not go on.
                    return;
                }
            }
        });
    }
    // Must precede addTab: the first tab becomes current inside that call, and OnCurrentChanged
    // then looks its view up in m_pages.
    m_pages.append(page);
    const int index = m_bar->addTab(BarText(text));
    if (image >= 0 && image < m_images.size())
        m_bar->setTabIcon(index, m_images.at(image));
    if (m_bar->currentIndex() == index)
        OnCurrentChanged(index);
    RecalcLayout();
    update();
    return index;
}

QWidget* CTab::RemoveTabPage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return nullptr;
    // Taken out before the tab itself, so that a change of the current tab signalled by removeTab
    // already finds the pages numbered as the remaining tabs are.
    QWidget* view = m_pages.takeAt(index).view;
    if (view != nullptr) {
        // The view goes back to the caller hidden and without a parent, so the caller owns it.
        // Deleting it later must no longer search this control's pages.
        disconnect(view, &QObject::destroyed, this, nullptr);
        view->hide();
        view->setParent(nullptr);
    }
    m_bar->removeTab(index);
    OnCurrentChanged(m_bar->currentIndex());
    RecalcLayout();
    update();
    return view;
}

void CTab::SelectPage(int index)
{
    if (index >= 0 && index < m_pages.size())
        m_bar->setCurrentIndex(index);
}

void CTab::SwapTabs(int first, int second)
{
    if (first == second || first < 0 || second < 0 || first >= m_pages.size() || second >= m_pages.size())
        return;
    const int low = std::min(first, second);
    const int high = std::max(first, second);
    m_pages.swapItemsAt(low, high);
    // Two moves make the exchange. For B and E in A B C D E, low is 1 and high is 4: the first
    // move gives A C D E B, which shifts E to 3, and moving 3 to 1 gives A E C D B.
    m_bar->moveTab(low, high);
    m_bar->moveTab(high - 1, low);
    update();
}

QTabBar* CTab::GetTabBar() const { return m_bar; }

int CTab::GetCurSel() const { return m_bar->currentIndex(); }
int CTab::GetItemCount() const { return m_bar->count(); }

int CTab::FindPage(const QWidget* view) const
{
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).view == view)
            return i;
    }
    return -1;
}

QWidget* CTab::GetView(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).view : nullptr;
}

QWidget* CTab::GetActiveView() const { return GetView(GetCurSel()); }

QString CTab::GetTabText(int index) const { return m_bar->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&")); }

void CTab::SetTabText(int index, const QString& text)
{
    m_bar->setTabText(index, BarText(text));
    update();
}

int CTab::GetTabImage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).image : -1;
}

void CTab::SetTabImage(int index, int image)
{
    if (index < 0 || index >= m_pages.size())
        return;
    // The number is stored even when the list has no such image, so that SetImageList can apply it
    // once the images arrive.
    m_pages[index].image = image;
    m_bar->setTabIcon(index, image >= 0 && image < m_images.size() ? m_images.at(image) : QIcon());
    update();
}

quintptr CTab::GetTabParam(int index) const { return m_bar->tabData(index).value<quintptr>(); }

bool CTab::SetItemParam(int index, quintptr value)
{
    if (index < 0 || index >= m_bar->count())
        return false;
    // Kept in the bar's own tab data, so the value travels with its tab when SwapTabs moves it.
    m_bar->setTabData(index, QVariant::fromValue(value));
    return true;
}

void CTab::SetImageList(const QList<QIcon>& images)
{
    m_images = images;
    for (int i = 0; i < m_pages.size(); ++i)
        SetTabImage(i, m_pages.at(i).image);
}

QRect CTab::GetItemRect(int index) const
{
    if (IsStripHidden() || index < 0 || index >= m_bar->count())
        return {};
    // A tab reaches across the whole strip, up to where the page area begins.
    QRect r = m_bar->tabRect(index).translated(m_bar->pos());
    // The edge moved is the one facing the page, which depends on the side the strip is on.
    if (m_tabsAtTop)
        r.setBottom(m_bar->geometry().bottom());
    else
        r.setTop(m_bar->geometry().top());
    return r;
}

int CTab::GetTabHeight() const { return m_bar->sizeHint().height(); }

QRect CTab::AdjustRect(const QRect& client) const
{
    const int strip = IsStripHidden() ? 0 : GetTabHeight();
    // For a client of 200x100 at the origin and a strip 20 high at the top, the borders leave 4 to
    // 197 across and 4 to 95 down. The strip then moves the top to 24, a page of 194x72.
    QRect page = client.adjusted(kBorderLeft, kBorderTop, -kBorderRight, -kBorderBottom);
    if (m_tabsAtTop)
        page.setTop(page.top() + strip);
    else
        page.setBottom(page.bottom() - strip);
    // When the control is too small for strip and borders, the page shrinks to a single pixel
    // instead of taking a negative size.
    if (page.height() < 0)
        page.setTop(page.bottom());
    if (page.width() < 0)
        page.setLeft(page.right());
    return page;
}

void CTab::SetTabsAtTop(bool top)
{
    m_tabsAtTop = top;
    m_bar->setShape(top ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
    RecalcLayout();
}

void CTab::SetOwnerDraw(bool ownerDraw)
{
    m_ownerDraw = ownerDraw;
    update();
    // The strip is a widget of its own and decides in its paintEvent whether to draw, so it needs
    // its own repaint.
    m_bar->update();
}

void CTab::RecalcLayout()
{
    const bool hidden = IsStripHidden();
    m_bar->setVisible(!hidden);
    if (!hidden) {
        const int h = GetTabHeight();
        m_bar->setGeometry(0, m_tabsAtTop ? 0 : height() - h, width(), h);
    }
    // Only the current view is placed and shown. The others keep their old geometry until they are
    // selected, when OnCurrentChanged comes back here.
    if (QWidget* view = GetActiveView()) {
        view->setGeometry(AdjustRect(rect().adjusted(0, 0, -2, 0)));
        view->show();
    }
    update();
}

QList<QToolButton*> CTab::GetScrollButtons() const
{
    // The bar's scroll arrows are tool buttons directly under it. Buttons nested deeper, inside a
    // widget placed on a tab, are left out.
    return m_bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
}

bool CTab::IsStripHidden() const { return m_bar->count() == 0; }

void CTab::paintEvent(QPaintEvent* event)
{
    if (!m_ownerDraw) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    Paint(painter);
}

void CTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

bool CTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar) {
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Stored in this control's coordinates, the same ones GetItemRect uses, so the two can
            // be compared directly.
            m_lastClickPos = m_bar->mapTo(this, mouse->position().toPoint());
            if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton) {
                NotifyHeader header;
                header.hwndFrom = this;
                header.code = NM_RCLICK;
                // Handled before the call returns; the header lives on the stack and must not be
                // kept by the handler.
                OnNotifyReflect(&header);
                // The right button's release stops here, while presses and other releases go on to
                // the strip.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CTab::OnCurrentChanged(int index)
{
    // An index of -1, after the last tab has gone, matches no page, so every remaining view would
    // be hidden.
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).view != nullptr && i != index)
            m_pages.at(i).view->hide();
    }
    RecalcLayout();
    // Emitted last, so that listeners find the new view already placed and shown.
    emit PageSelected(index);
}

} // namespace Win32xx
