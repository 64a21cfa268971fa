// The "Font and Color" tab of the Lexers group.
#include "options/pages/lexer/OptionPageStyleLexer.h"

#include "controls/ColorPicker.h"
#include "core/settings/AppSettings.h"
#include "options/pages/StyleListDelegate.h"
#include "options/pages/lexer/LexerTree.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Edits the colours, fonts and end-of-line fill of the selected language's styles directly in the
// shared LexerMap records. FillStyleList lists the styles, ShowStyle displays the current one, and
// edits go to all selected ones, followed by NotifyStylesChanged. Load takes a copy of the whole
// map and the theme name, Apply renews it and Cancel writes it back. Style 32 of the "TextEditor"
// language, looked up here, supplies the values shown for unset colours and used when fonts are
// reset; it may be null.
const ItemStyle* LexerReferenceStyle()
{
    const LexerInfo* editor = FindLexer(QStringLiteral("TextEditor"));
    return editor != nullptr ? editor->styles.FindById(32) : nullptr;
}

} // namespace

COptionPageStyleLexer::COptionPageStyleLexer() : OptionPageStyleBase("Font and Color", {0, 0, 0}) {}

void COptionPageStyleLexer::CreateControls(QWidget* page)
{
    auto* layout = new QHBoxLayout(page);
    m_list = new QListWidget(page);
    Win32xx::SetDlgCtrlID(m_list, kStyleListId);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumWidth(190);
    // The style is looked up at each call, since the selected language changes while the delegate
    // stays. The row check covers a list that is briefly longer than the new language's styles.
    m_list->setItemDelegate(new StyleListDelegate(m_list, [this](int row) -> const ItemStyle* {
        const CStyleList* styles = GetSelectedLexerStyles();
        return styles != nullptr && row >= 0 && row < styles->Count() ? &styles->ItemAt(row) : nullptr;
    }));
    layout->addWidget(m_list, 1);

    auto* right = new QVBoxLayout;
    m_group = new QGroupBox(page);
    auto* groupLayout = new QVBoxLayout(m_group);
    auto* colors = new QGridLayout;
    m_fore = new CXPColorPicker(m_group);
    Win32xx::SetDlgCtrlID(m_fore, kForeColorId);
    m_back = new CXPColorPicker(m_group);
    Win32xx::SetDlgCtrlID(m_back, kBgColorId);
    colors->addWidget(new QLabel(QStringLiteral("Text:"), m_group), 0, 0);
    colors->addWidget(m_fore, 0, 1);
    colors->addWidget(new QLabel(QStringLiteral("Background:"), m_group), 1, 0);
    colors->addWidget(m_back, 1, 1);
    groupLayout->addLayout(colors);
    AddFontBlock(m_group, groupLayout, false, 3);
    m_fillEol = new QCheckBox(QStringLiteral("Background fills to end of line"), m_group);
    Win32xx::SetDlgCtrlID(m_fillEol, kFillEolId);
    groupLayout->addWidget(m_fillEol);
    right->addWidget(m_group);

    auto* resetFonts = new QPushButton(QStringLiteral("Reset Font to Default*"), page);
    Win32xx::SetDlgCtrlID(resetFonts, kResetFontsId);
    auto* resetBackgrounds = new QPushButton(QStringLiteral("Reset BgColor to Default*"), page);
    Win32xx::SetDlgCtrlID(resetBackgrounds, kResetBackgroundsId);
    right->addWidget(resetFonts);
    right->addWidget(resetBackgrounds);
    right->addWidget(new QLabel(QStringLiteral("*Affect all items of current lexer"), page));
    right->addWidget(new QLabel(QStringLiteral("You can select multiple items to set color and font"), page));
    right->addStretch(1);
    layout->addLayout(right, 1);

    // Any change of selection reloads the controls from the current style, which is one of
    // possibly several that an edit will reach.
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, page, [this] { ShowStyle(); });
    QObject::connect(m_fore, &CXPColorPicker::colorSelection, page, [this](int code) {
        if (code == 2028)
            StoreColorToSelected(false);
    });
    QObject::connect(m_back, &CXPColorPicker::colorSelection, page, [this](int code) {
        if (code == 2028)
            StoreColorToSelected(true);
    });
    // clicked comes only from the user, not from the setChecked in ShowStyle, so displaying a
    // style never writes its flag into the other selected ones.
    QObject::connect(m_fillEol, &QCheckBox::clicked, page, [this](bool checked) {
        for (ItemStyle* style : GetSelectedStyles())
            style->fillEol = checked;
        NotifyStylesChanged();
    });
    QObject::connect(resetFonts, &QPushButton::clicked, page, [this] {
        ResetFonts();
        NotifyStylesChanged();
    });
    QObject::connect(resetBackgrounds, &QPushButton::clicked, page, [this] {
        ResetBackgrounds();
        NotifyStylesChanged();
    });
}

// The copy covers every language, not just the selected one, because the user can switch languages
// and edit several before cancelling.
void COptionPageStyleLexer::Load()
{
    // The group is built once per dialog, so this is its first showing.
    m_copy = LexerMap;
    m_themeCopy = Settings->theme;
    m_copied = true;
}

// Without a copy from Load there is nothing to renew, and m_copied stays false so that Cancel
// remains a no-op.
void COptionPageStyleLexer::Apply()
{
    // What Apply wrote is what a later Cancel goes back to.
    if (m_copied) {
        m_copy = LexerMap;
        m_themeCopy = Settings->theme;
    }
}

void COptionPageStyleLexer::Cancel()
{
    if (!m_copied)
        return;
    // Assigned in place: documents keep pointers to the records.
    for (const auto& [name, record] : m_copy) {
        // Only languages still in the map are restored. One that was added after the copy was
        // taken is left as it is.
        if (LexerInfo* lexer = FindLexer(name))
            *lexer = record;
    }
    // The theme-only lists came back with the records: the name goes with them.
    Settings->theme = m_themeCopy;
    // The copy is used up: a second Cancel does nothing until Load takes a new one.
    m_copied = false;
    NotifyStylesChanged();
}

void COptionPageStyleLexer::FillStyleList(const CStyleList* styles)
{
    if (styles == nullptr || m_list == nullptr)
        return;
    // Clearing the list and selecting row 0 would each run ShowStyle through itemSelectionChanged,
    // partly on a half-filled list. With signals blocked it runs once, at the end.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (int i = 0; i < styles->Count(); ++i)
        m_list->addItem(styles->ItemAt(i).name);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    ShowStyle();
}

// Gives the style of the list's current row, or null when there is no list, no language or no
// matching row. The pointer leads into the language record, so writing through it changes the
// record.
ItemStyle* COptionPageStyleLexer::GetCurrentStyle()
{
    CStyleList* styles = GetSelectedLexerStyles();
    const int row = m_list != nullptr ? m_list->currentRow() : -1;
    return styles != nullptr && row >= 0 && row < styles->Count() ? &styles->ItemAt(row) : nullptr;
}

std::vector<ItemStyle*> COptionPageStyleLexer::GetSelectedStyles()
{
    std::vector<ItemStyle*> selected;
    CStyleList* styles = GetSelectedLexerStyles();
    if (styles == nullptr || m_list == nullptr)
        return selected;
    // List rows and styles match by index; both limits are checked so that a list not yet refilled
    // cannot index past the styles.
    for (int i = 0; i < m_list->count() && i < styles->Count(); ++i) {
        if (m_list->item(i)->isSelected())
            selected.push_back(&styles->ItemAt(i));
    }
    return selected;
}

void COptionPageStyleLexer::ShowStyle()
{
    // The controls do not exist before CreateControls has run, and the group box stands for all of
    // them here.
    if (m_group == nullptr)
        return;
    const ItemStyle* reference = LexerReferenceStyle();
    // Each colour is chosen in steps: the style's own if set, else the reference style's, else 0
    // for text and -1 for background. A style with only its text colour set thus shows that colour
    // over the reference background. The record itself is not changed by this.
    int fore = reference != nullptr ? reference->foreground : 0;
    int back = reference != nullptr ? reference->background : -1;
    if (const ItemStyle* style = GetCurrentStyle()) {
        m_group->setTitle(style->name);
        m_fillEol->setChecked(style->fillEol);
        fore = IsColorSet(style->foreground) ? style->foreground : fore;
        back = IsColorSet(style->background) ? style->background : back;
    }
    m_fore->SetColor(static_cast<quint32>(fore));
    m_back->SetColor(static_cast<quint32>(back));
    ShowStyleFont();
}

void COptionPageStyleLexer::StoreColorToSelected(bool background)
{
    // The colour is read once, before the loop, so all selected styles receive the same value.
    const int color = static_cast<int>((background ? m_back : m_fore)->GetColor());
    for (ItemStyle* style : GetSelectedStyles())
        (background ? style->background : style->foreground) = color;
    NotifyStylesChanged();
}

// Applies to every style of the language, whatever is selected, and leaves colours alone. It does
// not announce the change: the button handler calls NotifyStylesChanged afterwards, and another
// caller would have to do the same.
void COptionPageStyleLexer::ResetFonts()
{
    CStyleList* styles = GetSelectedLexerStyles();
    const ItemStyle* reference = LexerReferenceStyle();
    if (styles == nullptr || reference == nullptr)
        return;
    for (int i = 0; i < styles->Count(); ++i) {
        styles->ItemAt(i).fontName = QStringLiteral("Default");
        styles->ItemAt(i).fontSize = reference->fontSize;
        styles->ItemAt(i).fontStyle = reference->fontStyle;
    }
    ShowStyle();
}

void COptionPageStyleLexer::ResetBackgrounds()
{
    CStyleList* styles = GetSelectedLexerStyles();
    if (styles == nullptr || LexerReferenceStyle() == nullptr)
        return;
    // The backgrounds are cleared rather than filled with the reference colour, so they carry no
    // colour of their own; the reference style only has to exist.
    for (int i = 0; i < styles->Count(); ++i)
        styles->ItemAt(i).background = UnsetColor;
    ShowStyle();
}

// Like the two methods below, this repeats the base class's single-style store for each selected
// style; with nothing selected it does nothing.
void COptionPageStyleLexer::StoreFontStyle()
{
    for (ItemStyle* style : GetSelectedStyles())
        StoreFontStyleTo(style);
}

void COptionPageStyleLexer::StoreFontName()
{
    for (ItemStyle* style : GetSelectedStyles())
        StoreFontNameTo(style);
}

void COptionPageStyleLexer::StoreFontSize()
{
    for (ItemStyle* style : GetSelectedStyles())
        StoreFontSizeTo(style);
}
