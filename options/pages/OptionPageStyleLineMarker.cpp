// The Line Marker page.
#include "options/pages/OptionPageStyleLineMarker.h"

#include "controls/ColorPicker.h"
#include "core/ids/OptionsPageIds.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "options/pages/OptionPageStyleInstHlt.h"
#include "options/pages/StyleListDelegate.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Edits line markers, each made of two records at the same position: a style in the LineMarker
// list for colour and alpha, and an entry in Settings->lineMarkers for the word and its matching
// options. Selecting a row stores the marker shown before and then shows the new one, with m_shown
// remembering which marker the controls hold. m_showing is set while code fills the controls, so
// that their signals are not taken for edits. Both records are fetched by index at each use, so no
// pointer outlives a change of the lists.
const QString kMarkerList = QStringLiteral("LineMarker");

} // namespace

COptionPageStyleLineMarker::COptionPageStyleLineMarker() : OptionPageStyleBase("Line Marker", {OptionsPageLineMarker, 0, 4}) {}

ItemStyle* COptionPageStyleLineMarker::MarkerStyle(int index) const
{
    LexerInfo* list = FindLexer(kMarkerList);
    // Row -1, which the list widget reports when nothing is selected, ends up as null here, so
    // handlers can pass currentRow() without checking it.
    return list != nullptr && index >= 0 && index < list->styles.Count() ? &list->styles.ItemAt(index) : nullptr;
}

// This vector is separate from the style list and may differ from it in length, so code that needs
// both records tests both for null.
LineMarkerItem* COptionPageStyleLineMarker::MarkerItem(int index) const
{
    std::vector<LineMarkerItem>& items = Settings->lineMarkers;
    return index >= 0 && index < static_cast<int>(items.size()) ? &items[static_cast<size_t>(index)] : nullptr;
}

void COptionPageStyleLineMarker::CreateControls(QWidget* page)
{
    auto* layout = new QHBoxLayout(page);
    m_list = new QListWidget(page);
    Win32xx::SetDlgCtrlID(m_list, kListId);
    m_list->setMaximumWidth(200);
    // The delegate gets a lookup by row rather than style pointers, so it keeps working after the
    // styles are replaced.
    m_list->setItemDelegate(new StyleListDelegate(m_list, [this](int row) -> const ItemStyle* { return MarkerStyle(row); }));
    layout->addWidget(m_list);
    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_color = new CXPColorPicker(page);
    Win32xx::SetDlgCtrlID(m_color, kColorId);
    form->addRow(QStringLiteral("Color:"), m_color);
    m_word = new QLineEdit(page);
    Win32xx::SetDlgCtrlID(m_word, kWordId);
    form->addRow(QStringLiteral("Word:"), m_word);
    right->addLayout(form);
    m_slider = AddAlphaSlider(page, right, &m_label);
    m_label->setText(QStringLiteral("Alpha:"));
    const auto box = [&](int id, const char* text) {
        auto* check = new QCheckBox(QString::fromLatin1(text), page);
        Win32xx::SetDlgCtrlID(check, id);
        right->addWidget(check);
        // clicked is not emitted by setChecked, so ShowMarker can fill the boxes without
        // StoreOptions running.
        QObject::connect(check, &QCheckBox::clicked, page, [this] { StoreOptions(); });
        return check;
    };
    m_wholeWord = box(kWholeWordId, "Whole Word");
    m_matchCase = box(kMatchCaseId, "Match Case");
    m_regex = box(kRegexId, "Regex");
    right->addStretch(1);
    layout->addLayout(right, 1);

    QObject::connect(m_list, &QListWidget::currentRowChanged, page, [this] {
        if (m_showing)
            return;
        // currentRow() is already the new row here, while m_shown still names the old one. Going
        // from row 0 to row 2, this stores the controls into marker 0 before ShowMarker overwrites
        // them with marker 2.
        StoreMarker();
        ShowMarker(true);
    });
    QObject::connect(m_word, &QLineEdit::textEdited, page, [this](const QString& text) {
        if (LineMarkerItem* item = MarkerItem(m_list->currentRow())) {
            item->interestedWord = text;
            MarkChanged();
        }
    });
    QObject::connect(m_color, &CXPColorPicker::colorSelection, page, [this](int code) {
        ItemStyle* style = MarkerStyle(m_list->currentRow());
        if (code != 2028 || style == nullptr)
            return;
        style->background = static_cast<int>(m_color->GetColor());
        NotifyStylesChanged();
    });
    const auto setAlpha = [this] {
        if (ItemStyle* style = MarkerStyle(m_list->currentRow())) {
            style->alpha = COptionPageStyleInstHlt::AlphaFromPercent(m_slider->value());
            // Refreshes the label but leaves the slider where the user put it.
            ShowMarker(false);
            NotifyStylesChanged();
        }
    };
    QObject::connect(m_slider, &QSlider::valueChanged, page, [this, setAlpha] {
        // ShowMarker moves the slider as well; without the m_showing test, merely selecting a
        // marker with alpha 255 would show 0% and write back 256. A drag is stored once, on
        // release.
        if (!m_showing && !m_slider->isSliderDown())
            setAlpha();
    });
    QObject::connect(m_slider, &QSlider::sliderReleased, page, setAlpha);
    QObject::connect(&SettingsEvents::Instance(), &SettingsEvents::SettingsChanged, page, [this, page](SettingsSections sections) {
        if (sections.testFlag(SettingsSection::Styles) && !m_showing && page == Widget())
            ShowMarker(false);
    });
}

void COptionPageStyleLineMarker::Load()
{
    TakeCopies({kMarkerList});
    // clear and setCurrentRow emit currentRowChanged, whose handler would otherwise store the old
    // control contents into the marker at m_shown.
    m_showing = true;
    m_list->clear();
    // Names only: the records are looked up by position each time, so a theme switch leaves nothing stale.
    if (const LexerInfo* list = FindLexer(kMarkerList)) {
        for (const ItemStyle& style : list->styles)
            m_list->addItem(style.name);
    }
    // An empty list gets row -1, and ShowMarker then finds no records and leaves the controls
    // alone.
    m_list->setCurrentRow(m_list->count() > 0 ? 0 : -1);
    m_showing = false;
    // Called directly because the row handler was held back by m_showing.
    ShowMarker(true);
}

void COptionPageStyleLineMarker::ShowMarker(bool moveSlider)
{
    const int index = m_list->currentRow();
    // Recorded even when a record is missing; StoreMarker then looks up the same index, finds null
    // and writes nothing.
    m_shown = index;
    const ItemStyle* style = MarkerStyle(index);
    const LineMarkerItem* item = MarkerItem(index);
    if (style == nullptr || item == nullptr)
        return;
    m_showing = true;
    m_wholeWord->setChecked(item->matchWord);
    m_wholeWord->setEnabled(!item->regex);
    m_matchCase->setChecked(item->matchCase);
    m_regex->setChecked(item->regex);
    const int percent = COptionPageStyleInstHlt::PercentFromAlpha(style->alpha);
    if (moveSlider)
        m_slider->setValue(percent);
    m_label->setText(QStringLiteral("Alpha: %1%").arg(percent));
    m_word->setText(item->interestedWord);
    m_color->SetColor(static_cast<quint32>(style->background));
    m_showing = false;
}

// Saves only the colour and the word, because the alpha and the check boxes are written by their
// own handlers as they change. It works on m_shown, not on the selected row.
void COptionPageStyleLineMarker::StoreMarker()
{
    ItemStyle* style = MarkerStyle(m_shown);
    LineMarkerItem* item = MarkerItem(m_shown);
    if (style == nullptr || item == nullptr)
        return;
    style->background = static_cast<int>(m_color->GetColor());
    item->interestedWord = m_word->text();
}

void COptionPageStyleLineMarker::StoreOptions()
{
    LineMarkerItem* item = MarkerItem(m_list->currentRow());
    if (item == nullptr)
        return;
    item->matchWord = m_wholeWord->isChecked();
    item->matchCase = m_matchCase->isChecked();
    item->regex = m_regex->isChecked();
    // A regular expression has no whole-word option.
    if (item->regex) {
        item->matchWord = false;
        // Only the box is cleared here, with no second run of this method, since setChecked does
        // not emit clicked. Unticking Regex later enables the box again but does not bring the old
        // tick back.
        m_wholeWord->setChecked(false);
    }
    m_wholeWord->setEnabled(!item->regex);
    MarkChanged();
}
