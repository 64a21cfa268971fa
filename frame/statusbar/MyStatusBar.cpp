// Status-bar parts as labels: part 0 stretches, the others keep their widths.
#include "frame/statusbar/MyStatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStyle>

namespace {

// Part 0 stretches over what the other parts leave, and keeps this much when the bar is narrow
// (a bar of 1000 pixels less the 980 of the others).
constexpr int kMinMessageWidth = 20;

// The parts whose texts leave room free, in the order they give it to part 0.
constexpr int kRoomGivers[] = {StatusFileType, StatusPosition, StatusCharset, StatusLineEnding};

// Then the parts that give up room for part 0 though their texts lose their ends, in order, and how
// narrow each may get. The caret place keeps line, column and offset; the character set its name.
constexpr std::pair<int, int> kShrinkable[] = {{StatusPosition, 250}, {StatusCharset, 150}, {StatusFileType, 120}};

// A long caret place: the position part's text is never measured at a key.
const char* const kLongPosition = "Ln: 99999    Col: 9999    Pos: 9999999    Selected: 9999 Lines";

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

std::array<int, StatusPartCount> CMyStatusBar::PartWidthsFor(int clientWidth, const PartNeeds& needs)
{
    std::array<int, StatusPartCount> widths = kPartWidths;
    int others = 0;
    for (int part = 1; part < StatusPartCount; ++part)
        others += widths[static_cast<std::size_t>(part)];
    // A message wider than the readable width asks for its own width, up to the widest claim: the parts
    // give room for it too.
    const int claim = std::clamp(needs[StatusMessage], kReadableMessageWidth, kWidestMessageClaim);
    int missing = claim - (clientWidth - others);
    const auto giveDownTo = [&](int part, int narrowest) {
        int& width = widths[static_cast<std::size_t>(part)];
        const int give = std::clamp(missing, 0, std::max(width - narrowest, 0));
        width -= give;
        others -= give;
        missing -= give;
    };
    for (const int part : kRoomGivers)
        giveDownTo(part, needs[static_cast<std::size_t>(part)]);
    for (const auto& [part, narrowest] : kShrinkable)
        giveDownTo(part, narrowest);
    widths[StatusMessage] = std::max(clientWidth - others, kMinMessageWidth);
    return widths;
}

void CMyStatusBar::ApplyPartWidths()
{
    // The bar's own spacing between its parts is not the parts' room.
    const int spacing = (StatusPartCount - 1) * style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const std::array<int, StatusPartCount> widths = PartWidthsFor(contentsRect().width() - std::max(spacing, 0), m_needs);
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
    if (part == StatusMessage) {
        // The message's width counts, menu help's does not: hovering a menu never lays the bar out.
        const int need = TextNeed(part, text.left(kMaxPartText));
        if (need != m_needs[StatusMessage]) {
            m_needs[StatusMessage] = need;
            ApplyPartWidths();
        }
    }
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
    if (part != StatusMessage) {
        const int need = TextNeed(part, shown);
        if (need != m_needs[static_cast<std::size_t>(part)]) {
            m_needs[static_cast<std::size_t>(part)] = need;
            ApplyPartWidths();
        }
        AlignToFit(label);
    }
    return true;
}

int CMyStatusBar::TextNeed(int part, const QString& text) const
{
    if (text.isEmpty())
        return 0;
    const QLabel* label = m_parts[static_cast<std::size_t>(part)];
    // The text, the label's frame and margins, and a little air on each side.
    const auto need = [label](const QString& measured) {
        return label->fontMetrics().horizontalAdvance(measured) + 2 * (label->frameWidth() + label->margin())
               + std::max(label->indent(), 0) + 8;
    };
    if (part != StatusPosition)
        return need(text);
    // The caret place changes at every key: its long sample is measured once.
    if (m_positionNeed == 0)
        m_positionNeed = need(QString::fromLatin1(kLongPosition));
    return m_positionNeed;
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
