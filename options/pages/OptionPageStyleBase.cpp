// The base of the colour pages.
#include "options/pages/OptionPageStyleBase.h"

#include "controls/ColorPicker.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "platform/Win32xx/WndBase.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <span>

// Finds styles by list and name and lets colour and font controls edit them in place in the live
// lexer lists. Each edit looks its style up again, writes one field and calls NotifyStylesChanged;
// that announcement returns through FollowStyleChanges, which refreshes the colour buttons and the
// font block. TakeCopies must run before the first edit, because Cancel puts back whatever it
// recorded. m_showingFont tells a refresh of the check boxes apart from a click on them.
ItemStyle* OptionPageStyleBase::FindStyle(const QString& list, const QString& style)
{
    LexerInfo* lexer = FindLexer(list);
    if (lexer == nullptr)
        return nullptr;
    // "#n": the n-th style of the list; "Name|Other name": the first name that the list has.
    if (style.startsWith(QLatin1Char('#'))) {
        // Positions count from zero: "#3" gives index 3, the fourth style, and an index at or past
        // the end gives null.
        const int index = style.mid(1).toInt();
        return index < lexer->styles.Count() ? &lexer->styles.ItemAt(index) : nullptr;
    }
    // A name without a bar splits into just itself, so single names and alternatives share this
    // loop. The order of the alternatives is their priority.
    for (const QString& name : style.split(QLatin1Char('|'))) {
        if (ItemStyle* found = lexer->styles.FindByName(name))
            return found;
    }
    return nullptr;
}

void OptionPageStyleBase::NotifyStylesChanged()
{
    // Set before the announcement, so a listener that reads the flag while handling the change
    // already finds it set.
    Settings->stylesChanged = true;
    AnnounceSettingsChanged(SettingsSection::Styles);
}

CXPColorPicker* OptionPageStyleBase::AddColorPicker(QWidget* parent, const ColorBinding& binding)
{
    auto* picker = new CXPColorPicker(parent);
    Win32xx::SetDlgCtrlID(picker, binding.buttonId);
    m_pickers.emplace_back(picker, binding);
    // The handler keeps its own copy of the binding, but the copy still holds bare char pointers;
    // the list and style names must therefore outlive the picker, as string literals do.
    QObject::connect(picker, &CXPColorPicker::colorSelection, parent, [picker, binding](int code) {
        constexpr int kChosen = 2028;
        // Resolved when the colour is picked, not when the button is made, because the lists may
        // have been replaced in between.
        ItemStyle* style = FindStyle(QString::fromLatin1(binding.list), QString::fromLatin1(binding.style));
        if (code != kChosen || style == nullptr)
            return;
        (binding.background ? style->background : style->foreground) = static_cast<int>(picker->GetColor());
        NotifyStylesChanged();
    });
    return picker;
}

void OptionPageStyleBase::ShowColors()
{
    for (const auto& [picker, binding] : m_pickers) {
        const ItemStyle* style = FindStyle(QString::fromLatin1(binding.list), QString::fromLatin1(binding.style));
        // Set both ways, so a button disabled under one theme comes back when the next theme has
        // its style.
        picker->setEnabled(style != nullptr);
        if (style != nullptr)
            picker->SetColor(static_cast<quint32>(binding.background ? style->background : style->foreground));
    }
}

void OptionPageStyleBase::TakeCopies(const QStringList& lists)
{
    // Cancel goes through this map, so it restores exactly the lists named in the latest call.
    // Calling this again after an edit would make the edited values the ones Cancel returns to.
    m_copies.clear();
    for (const QString& list : lists) {
        if (const LexerInfo* lexer = FindLexer(list))
            m_copies[list] = lexer->styles;
    }
}

void OptionPageStyleBase::FollowStyleChanges(QWidget* page)
{
    // Only the page's own widget: the controls are those of the widget built last.
    QObject::connect(&SettingsEvents::Instance(), &SettingsEvents::SettingsChanged, page, [this, page](SettingsSections sections) {
        if (sections.testFlag(SettingsSection::Styles) && page == Widget()) {
            ShowColors();
            ShowStyleFont();
        }
    });
}

void OptionPageStyleBase::Cancel()
{
    // A list that no longer exists is skipped, and a page that took no copies changes nothing.
    for (const auto& [name, copy] : m_copies) {
        if (LexerInfo* lexer = FindLexer(name))
            lexer->styles = copy;
    }
}

QStringList OptionPageStyleBase::FontNames(bool fixedPitchOnly)
{
    QStringList names;
    for (const QString& family : QFontDatabase::families()) {
        if ((!fixedPitchOnly || QFontDatabase::isFixedPitch(family)) && !names.contains(family))
            names << family;
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

void OptionPageStyleBase::AddFontBlock(QWidget* parent, QBoxLayout* layout, bool fixedPitchOnly, int styleBoxes)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Font:"), parent));
    m_fontName = new QComboBox(parent);
    Win32xx::SetDlgCtrlID(m_fontName, 1156);
    m_fontName->addItems(FontNames(fixedPitchOnly));
    // Sized for a usual name, not the longest family installed: that would widen the page and the dialog.
    m_fontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fontName->setMinimumContentsLength(16);
    row->addWidget(m_fontName, 1);
    m_fontSize = new QComboBox(parent);
    Win32xx::SetDlgCtrlID(m_fontSize, 1162);
    m_fontSize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20"});
    // Never squeezed below its numbers.
    m_fontSize->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_fontSize);
    layout->addLayout(row);
    // The style boxes on a row of their own, so that the block fits beside a page's style list.
    auto* styleRow = new QHBoxLayout;
    const std::pair<int, const char*> boxes[] = {{1039, "Bold"}, {1188, "Italic"}, {1229, "Underline"}};
    // The clamp keeps first() inside the array: 2 gives Bold and Italic, while -1 gives no boxes
    // and 7 gives all three.
    for (const auto& [id, text] : std::span(boxes).first(static_cast<size_t>(std::clamp(styleBoxes, 0, 3)))) {
        auto* box = new QCheckBox(QString::fromLatin1(text), parent);
        Win32xx::SetDlgCtrlID(box, id);
        styleRow->addWidget(box);
        // The order of insertion fixes the bit each box stands for: Bold 1, Italic 2, Underline 4.
        m_fontBits.push_back(box);
        QObject::connect(box, &QCheckBox::toggled, parent, [this] {
            // toggled also fires when ShowStyleFont sets the boxes one after another; without the
            // flag, the first box to change would store a half-updated set of bits into the style.
            if (m_showingFont || GetCurrentStyle() == nullptr)
                return;
            // The virtual version is called, so a derived page can send the same edit to other
            // styles than the current one.
            StoreFontStyle();
            NotifyStylesChanged();
        });
    }
    if (styleRow->count() > 0) {
        styleRow->addStretch(1);
        layout->addLayout(styleRow);
    } else {
        // An empty row was never handed to a parent layout, so nothing else would free it.
        delete styleRow;
    }
    // activated reports choices by the user only, not setCurrentIndex, so the two lists need no
    // m_showingFont test.
    QObject::connect(m_fontName, &QComboBox::activated, parent, [this](int index) {
        if (index < 0 || GetCurrentStyle() == nullptr)
            return;
        StoreFontName();
        NotifyStylesChanged();
    });
    QObject::connect(m_fontSize, &QComboBox::activated, parent, [this](int index) {
        if (index < 0 || GetCurrentStyle() == nullptr)
            return;
        StoreFontSize();
        NotifyStylesChanged();
    });
}

// Bold and Underline ticked give 1 | 4 = 5. Bits beyond the boxes the page has are written as 0.
void OptionPageStyleBase::StoreFontStyleTo(ItemStyle* style) const
{
    if (style == nullptr)
        return;
    // Explicit bits: no box ticked stores 0, never "not set".
    int bits = 0;
    for (size_t i = 0; i < m_fontBits.size(); ++i)
        bits |= m_fontBits[i]->isChecked() ? 1 << i : 0;
    style->fontStyle = bits;
}

void OptionPageStyleBase::StoreFontNameTo(ItemStyle* style) const
{
    // Index -1 means that the list shows no selection, for instance because the style's font is
    // not installed; the stored name then survives.
    if (style != nullptr && m_fontName != nullptr && m_fontName->currentIndex() >= 0)
        style->fontName = m_fontName->currentText();
}

void OptionPageStyleBase::StoreFontSizeTo(ItemStyle* style) const
{
    if (style != nullptr && m_fontSize != nullptr && m_fontSize->currentIndex() >= 0)
        style->fontSize = m_fontSize->currentText().left(3).toInt();
}

void OptionPageStyleBase::ShowStyleFont()
{
    const ItemStyle* reference = nullptr;
    // The fallback values come from the style with id 32 of the TextEditor list; when it is
    // missing, the controls are left as they are.
    if (const LexerInfo* editor = FindLexer(QStringLiteral("TextEditor")))
        reference = editor->styles.FindById(32);
    const ItemStyle* style = GetCurrentStyle();
    if (reference == nullptr || style == nullptr || m_fontName == nullptr)
        return;
    m_showingFont = true;
    if (!style->fontName.isEmpty()) {
        const QString name = style->fontName == QLatin1String("Default") ? reference->fontName : style->fontName;
        // MatchFixedString compares whole names without regard to case. A family that is not in
        // the list gives -1 and clears the selection.
        m_fontName->setCurrentIndex(m_fontName->findText(name, Qt::MatchFixedString));
    }
    const int size = style->fontSize >= 1 ? style->fontSize : reference->fontSize;
    // A size the list does not offer, such as 13, also gives -1 and shows as no selection, and
    // StoreFontSizeTo then leaves the stored size alone.
    m_fontSize->setCurrentIndex(m_fontSize->findText(QString::number(size)));
    // Only "not set" falls back to the reference: an explicitly plain style shows plain.
    const int bits = style->fontStyle >= 0 ? style->fontStyle : std::max(reference->fontStyle, 0);
    for (size_t i = 0; i < m_fontBits.size(); ++i)
        m_fontBits[i]->setChecked((bits & (1 << i)) != 0);
    m_showingFont = false;
}

// Only builds the row: the caller connects the slider and fills the label, which starts out empty
// and is returned through the label parameter.
QSlider* OptionPageStyleBase::AddAlphaSlider(QWidget* page, QBoxLayout* layout, QLabel** label)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("0%"), page));
    auto* slider = new QSlider(Qt::Horizontal, page);
    Win32xx::SetDlgCtrlID(slider, 1420);
    slider->setRange(0, 100);
    row->addWidget(slider, 1);
    row->addWidget(new QLabel(QStringLiteral("100%"), page));
    *label = new QLabel(page);
    Win32xx::SetDlgCtrlID(*label, 1421);
    row->addWidget(*label);
    layout->addLayout(row);
    return slider;
}
