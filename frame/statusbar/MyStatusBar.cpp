// Status-bar parts as labels: part 0 stretches, the others keep their widths.
#include "frame/statusbar/MyStatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

namespace {

// Part 0 stretches over what the other parts leave, and keeps this much when the bar is narrow
// (a bar of 1000 pixels less the 980 of the others).
constexpr int kMinMessageWidth = 20;

// The parts that give up room for part 0, in order, and how narrow each may get.
constexpr std::pair<int, int> kShrinkable[] = {{StatusCharset, 150}, {StatusPosition, 300}, {StatusFileType, 120}};

} // namespace

CMyStatusBar::CMyStatusBar(QWidget* parent) : QStatusBar(parent), m_progress(new QProgressBar(this))
{
    setSizeGripEnabled(false);
    for (int part = 0; part < StatusPartCount; ++part) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("statusPart%1").arg(part));
        label->setTextFormat(Qt::PlainText);
        label->installEventFilter(this);
        m_parts[static_cast<std::size_t>(part)] = label;
        if (part == StatusMessage) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setIndent(5);
            label->setMinimumWidth(kMinMessageWidth);
            addWidget(label, 1);
        } else {
            label->setAlignment(Qt::AlignCenter);
            // Fixed in both directions: a new text (the caret's place, at every key) then repaints the label
            // alone, where a size that may change would lay out the status bar and the main window again.
            label->setFixedHeight(label->fontMetrics().height() + 2 * (label->margin() + label->frameWidth()));
            addPermanentWidget(label);
        }
    }
    m_progress->setTextVisible(false);
    m_progress->hide();
    ApplyPartWidths();
}

std::array<int, StatusPartCount> CMyStatusBar::PartWidthsFor(int clientWidth)
{
    std::array<int, StatusPartCount> widths = kPartWidths;
    int others = 0;
    for (int part = 1; part < StatusPartCount; ++part)
        others += widths[static_cast<std::size_t>(part)];
    int missing = kReadableMessageWidth - (clientWidth - others);
    for (const auto& [part, narrowest] : kShrinkable) {
        int& width = widths[static_cast<std::size_t>(part)];
        const int give = std::clamp(missing, 0, width - narrowest);
        width -= give;
        others -= give;
        missing -= give;
    }
    widths[StatusMessage] = std::max(clientWidth - others, kMinMessageWidth);
    return widths;
}

void CMyStatusBar::ApplyPartWidths()
{
    const std::array<int, StatusPartCount> widths = PartWidthsFor(contentsRect().width());
    for (int part = 1; part < StatusPartCount; ++part) {
        QLabel* label = m_parts[static_cast<std::size_t>(part)];
        const int width = widths[static_cast<std::size_t>(part)];
        if (label->minimumWidth() != width || label->maximumWidth() != width) {
            label->setFixedWidth(width);
            AlignToFit(label);
        }
    }
    PlaceProgressBar();
}

bool CMyStatusBar::SetPartText(int part, const QString& text)
{
    if (part == StatusMessage && m_coveredMessage) {
        const bool changed = *m_coveredMessage != text.left(kMaxPartText);
        m_coveredMessage = text.left(kMaxPartText);
        return changed;
    }
    return SetLabelText(part, text);
}

void CMyStatusBar::ShowHelpText(const QString& help)
{
    if (!help.isEmpty()) {
        if (!m_coveredMessage)
            m_coveredMessage = PartText(StatusMessage);
        SetLabelText(StatusMessage, help);
    } else if (m_coveredMessage) {
        const QString message = *m_coveredMessage;
        m_coveredMessage.reset();
        SetLabelText(StatusMessage, message);
    }
}

bool CMyStatusBar::SetLabelText(int part, const QString& text)
{
    if (part < 0 || part >= StatusPartCount)
        return false;
    QLabel* label = m_parts[static_cast<std::size_t>(part)];
    const QString shown = text.left(kMaxPartText);
    if (label->text() == shown)
        return false;
    label->setText(shown);
    if (part != StatusMessage)
        AlignToFit(label);
    return true;
}

void CMyStatusBar::AlignToFit(QLabel* label)
{
    const int room = label->maximumWidth() - 2 * (label->frameWidth() + label->margin());
    const bool fits = label->fontMetrics().horizontalAdvance(label->text()) <= room;
    label->setAlignment((fits ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

QString CMyStatusBar::PartText(int part) const
{
    return part >= 0 && part < StatusPartCount ? m_parts[static_cast<std::size_t>(part)]->text() : QString();
}

void CMyStatusBar::ApplyTexts(const StatusTexts& texts)
{
    for (int part = 0; part < StatusPartCount; ++part) {
        if (const auto& text = texts[static_cast<std::size_t>(part)])
            SetPartText(part, *text);
    }
}

int CMyStatusBar::PartWidth(int part) const
{
    return part >= 0 && part < StatusPartCount ? m_parts[static_cast<std::size_t>(part)]->width() : 0;
}

void CMyStatusBar::PlaceProgressBar()
{
    m_progress->setGeometry(m_parts[StatusMessage]->geometry());
}

void CMyStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    ApplyPartWidths();
}

bool CMyStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int part = 0; part < StatusPartCount; ++part) {
            if (watched == m_parts[static_cast<std::size_t>(part)] && m_onClick) {
                m_onClick(part);
                return true;
            }
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

void CMyStatusBar::Show(int maximum)
{
    // The range is a 16-bit value, as the load passes it.
    m_progress->setRange(0, std::clamp(maximum, 0, 0xFFFF));
    m_progress->setValue(0);
    m_progress->setGeometry(m_parts[StatusMessage]->geometry());
    m_progress->raise();
    m_progress->show();
}

void CMyStatusBar::Step()
{
    if (m_progress->value() < m_progress->maximum())
        m_progress->setValue(m_progress->value() + 1);
}

void CMyStatusBar::Hide()
{
    m_progress->hide();
}
