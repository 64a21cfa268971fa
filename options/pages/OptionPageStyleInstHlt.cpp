// The Instant Highlight page.
#include "options/pages/OptionPageStyleInstHlt.h"

#include "controls/ColorPicker.h"
#include "core/ids/OptionsPageIds.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "platform/Win32xx/WndBase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Edits the InstantHighlight style list: one background colour per style, one transparency shared
// by them all, and four highlighting options. Colour picks go through the base class's bindings,
// while the slider writes the alpha of every style through SetTransparency. Edits reach the live
// settings at once, so Apply has nothing left to do. Load fills the controls and takes the copies
// for Cancel, and it must do so without setting off the slider's own handler.
constexpr int kHighlightButtons[] = {1310, 1316, 1328, 1334, 1338, 1346, 1358, 1363, 1370, 1374, 1378};
// Styles are bound by position, so the order of the list decides which button edits which style.
// This array must be as long as kHighlightButtons, whose size drives the loop.
constexpr const char* kHighlightStyles[] = {"#0", "#1", "#2", "#3", "#4", "#5", "#6", "#7", "#8", "#9", "#10"};
constexpr CheckOption kHighlightChecks[] = {
    {1417, "Match Case", [](AppSettings& s) -> bool& { return s.textView.highlightMatchCase; }},
    {1418, "Match Word", [](AppSettings& s) -> bool& { return s.textView.highlightMatchWord; }},
    {1424, "Enable Highlight When Double Clicked", [](AppSettings& s) -> bool& { return s.textView.highlightDoubleClick; }},
    {1422, "Use Round Box Style", [](AppSettings& s) -> bool& { return s.textView.highlightRoundBox; }},
};
const QString kList = QStringLiteral("InstantHighlight");

QString AlphaText(int percent)
{
    return QStringLiteral("Alpha: %1%").arg(percent);
}

} // namespace

COptionPageStyleInstHlt::COptionPageStyleInstHlt() : OptionPageStyleBase("Instant Highlight", {OptionsPageInstantHighlight, 0, 3}) {}

// 0% gives 256 and 100% gives 0; 30% gives 0.7 * 256 = 179.2, cut to 179.
int COptionPageStyleInstHlt::AlphaFromPercent(int percent)
{
    return static_cast<int>((100 - percent) / 100.0 * 256);
}

// Whole percentages survive the round trip: 179 gives 77 / 256 * 100 = 30.08, cut to 30. The other
// direction loses detail, as 255 shows as 0% and would be stored back as 256.
int COptionPageStyleInstHlt::PercentFromAlpha(int alpha)
{
    return static_cast<int>((256 - alpha) / 256.0 * 100);
}

void COptionPageStyleInstHlt::CreateControls(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    for (size_t i = 0; i < std::size(kHighlightButtons); ++i) {
        // Two buttons share a row, and the last of the eleven is the double-click colour: i = 3 is
        // "Instance Highlight4:" in row 1, column 2, and i = 10 lands in row 5, column 0.
        const QString label = i < 10 ? QStringLiteral("Instance Highlight%1:").arg(i + 1) : QStringLiteral("Double Clicking:");
        const int row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        grid->addWidget(new QLabel(label, page), row, column);
        grid->addWidget(AddColorPicker(page, {kHighlightButtons[i], "InstantHighlight", kHighlightStyles[i], true}), row, column + 1);
    }
    layout->addLayout(grid);
    m_slider = AddAlphaSlider(page, layout, &m_label);
    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    // The options are stored as they change; Cancel keeps them.
    AddChecks(options, new QVBoxLayout(options), kHighlightChecks, [this] {
        if (Widget() == nullptr)
            return;
        StoreChecks(Widget(), kHighlightChecks);
        MarkChanged();
        NotifyStylesChanged();
    });
    layout->addWidget(options);
    layout->addStretch(1);
    // One re-style when the handle is let go, not one per pixel of a drag.
    QObject::connect(m_slider, &QSlider::valueChanged, page, [this](int p) {
        m_label->setText(AlphaText(p));
        // During a drag only the label follows; a change by keyboard or wheel has no handle held
        // down and is stored straight away.
        if (!m_slider->isSliderDown())
            SetTransparency(p);
    });
    QObject::connect(m_slider, &QSlider::sliderReleased, page, [this] { SetTransparency(m_slider->value()); });
    FollowStyleChanges(page);
}

void COptionPageStyleInstHlt::Load()
{
    {
        // An unblocked setValue would run SetTransparency and level all alphas to the first one
        // before TakeCopies has saved them. The label is set by hand because its handler is
        // blocked too.
        const QSignalBlocker block(m_slider);
        const LexerInfo* list = FindLexer(kList);
        // The first style stands for the whole list; a missing or empty list shows 0%.
        const int p = list != nullptr && !list->styles.IsEmpty() ? PercentFromAlpha(list->styles.ItemAt(0).alpha) : 0;
        m_slider->setValue(p);
        m_label->setText(AlphaText(p));
    }
    LoadChecks(Widget(), kHighlightChecks);
    TakeCopies({kList});
    ShowColors();
}

void COptionPageStyleInstHlt::SetTransparency(int percent)
{
    LexerInfo* list = FindLexer(kList);
    if (list == nullptr)
        return;
    for (ItemStyle& style : list->styles)
        style.alpha = AlphaFromPercent(percent);
    m_label->setText(AlphaText(percent));
    NotifyStylesChanged();
}
