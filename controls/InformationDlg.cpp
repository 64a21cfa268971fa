// The self-closing notice: shown for about 700 ms, then it shrinks away towards its centre.
#include "controls/InformationDlg.h"

#include "core/util/AppGlobals.h"
#include "platform/UiThread.h"
#include "platform/WorkKeyHold.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>
#include <deque>

namespace {
constexpr int kStaticId = 1393;
constexpr int kFirstCloseMs = 200;
constexpr int kHoldMs = 500;
constexpr int kCollapseMs = 500;
const QColor kBackground(0x64, 0x64, 0x64);
bool s_noticeShowing = false;
// Notices asked for while one shows, in order; a few at most (more of the same say nothing new).
std::deque<QString> s_pending;
constexpr std::size_t kMostPending = 4;
} // namespace

CInformationDlg::CInformationDlg(int resourceId, QWidget* parent) : CMyDialog(resourceId, parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(645, 114);
    auto* layout = new QVBoxLayout(this);
    m_static = new QLabel(QStringLiteral("In Progress..."), this);
    Win32xx::SetDlgCtrlID(m_static, kStaticId);
    m_static->setAlignment(Qt::AlignCenter);
    m_static->setWordWrap(false);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(30);
    font.setWeight(QFont::Bold);
    m_static->setFont(font);
    QPalette pal = m_static->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_static->setPalette(pal);
    layout->addWidget(m_static);
    m_closeTimer.setSingleShot(true);
    connect(&m_closeTimer, &QTimer::timeout, this, [this] { close(); });
}

void CInformationDlg::ShowNotice(const QString& message)
{
    auto show = [message] {
        CInformationDlg notice(kResourceId);
        notice.ShowInfo(message);
    };
    // A worker does not wait for the notice.
    Platform::RunOnUiOrPost(show);
}

void CInformationDlg::ShowInfo(const QString& message)
{
    if (!Platform::IsUiThread()) {
        ShowNotice(message);
        return;
    }
    // One notice at a time. One asked for while another shows (from inside that one's loop, or from a loop
    // nested in it) is queued and its call returns: a wait there could only end once the outer notice's
    // loop had, and kept every loop under it, the main one too, from ending (an Exit that left the process).
    if (s_noticeShowing) {
        if (s_pending.size() < kMostPending)
            s_pending.push_back(message);
        return;
    }
    s_noticeShowing = true;
    m_message = message;
    // A notice asks nothing: the keys typed while it shows (right after the work it tells of) go to the widget
    // that has the keyboard, after it; Escape still closes it.
    Platform::WorkKeyHold::Begin();
    Platform::WorkKeyHold::HoldKeysOf(this);
    DoModal(MainWindowHandle);
    Platform::WorkKeyHold::End();
    s_noticeShowing = false;
    // The queued ones come now, one after the other.
    while (!s_pending.empty()) {
        const QString next = s_pending.front();
        s_pending.pop_front();
        CInformationDlg notice(kResourceId);
        notice.ShowInfo(next);
    }
}

bool CInformationDlg::OnInitDialog()
{
    m_static->setText(m_message);
    setWindowOpacity(1.0);
    QRect area;
    if (QWidget* owner = parentWidget(); owner != nullptr && owner->isVisible())
        area = owner->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
    m_closeTimer.start(kFirstCloseMs);
    return CMyDialog::OnInitDialog();
}

void CInformationDlg::resizeEvent(QResizeEvent* event)
{
    CMyDialog::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void CInformationDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
}

void CInformationDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_closing)
        return;
    m_closing = true;
    // Stays a moment longer, then shrinks away; the UI thread keeps running meanwhile.
    QTimer::singleShot(kHoldMs, this, &CInformationDlg::Collapse);
}

void CInformationDlg::Collapse()
{
    const QRect from = geometry();
    const QRect to(from.center(), QSize(1, 1));
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(kCollapseMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, this, [this] { EndDialog(Win32xx::IDCANCEL); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
