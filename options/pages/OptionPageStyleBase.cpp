// The base of the colour pages.
#include "options/pages/OptionPageStyleBase.h"

#include "controls/ColorPicker.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "platform/Win32xx/WndBase.h"

ItemStyle* OptionPageStyleBase::FindStyle(const QString& list, const QString& style)
{
    LexerInfo* lexer = FindLexer(list);
    if (lexer == nullptr)
        return nullptr;
    // "Name|Other name": the first that the list has.
    for (const QString& name : style.split(QLatin1Char('|'))) {
        if (ItemStyle* found = lexer->styles.FindByName(name))
            return found;
    }
    return nullptr;
}

void OptionPageStyleBase::NotifyStylesChanged()
{
    Settings->stylesChanged = true;
    AnnounceSettingsChanged(SettingsSection::Styles);
}

CXPColorPicker* OptionPageStyleBase::AddColorPicker(QWidget* parent, const ColorBinding& binding)
{
    auto* picker = new CXPColorPicker(parent);
    Win32xx::SetDlgCtrlID(picker, binding.buttonId);
    m_pickers.emplace_back(picker, binding);
    QObject::connect(picker, &CXPColorPicker::colorSelection, parent, [picker, binding](int code) {
        constexpr int kChosen = 2028;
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
        picker->setEnabled(style != nullptr);
        if (style != nullptr)
            picker->SetColor(static_cast<quint32>(binding.background ? style->background : style->foreground));
    }
}

void OptionPageStyleBase::TakeCopies(const QStringList& lists)
{
    m_copies.clear();
    for (const QString& list : lists) {
        if (const LexerInfo* lexer = FindLexer(list))
            m_copies[list] = lexer->styles;
    }
}

void OptionPageStyleBase::FollowStyleChanges(QWidget* page)
{
    QObject::connect(&SettingsEvents::Instance(), &SettingsEvents::SettingsChanged, page, [this](SettingsSections sections) {
        if (sections.testFlag(SettingsSection::Styles))
            ShowColors();
    });
}

void OptionPageStyleBase::Cancel()
{
    for (const auto& [name, copy] : m_copies) {
        if (LexerInfo* lexer = FindLexer(name))
            lexer->styles = copy;
    }
}
