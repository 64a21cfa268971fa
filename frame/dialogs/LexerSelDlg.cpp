// The languages of the language map, without the style-only entries.
#include "frame/dialogs/LexerSelDlg.h"

#include "core/language/LexerInfo.h"
#include "core/language/LexerMap.h"
#include "frame/dialogs/SelectionDialogLayout.h"

#include <QComboBox>

namespace {
// Lists the named entries of the language map in a combo box and remembers which one was picked.
// The items carry the address of the map entry itself, so the result points into the map and is
// not a copy. The current language is likewise recognised by address, not by name.
constexpr int kLexerBannerIcon = 283;
} // namespace

CLexerSelDlg::CLexerSelDlg(const LexerInfo* current, QWidget* parent)
    : CBannerDialog(kResourceId, parent), m_current(current)
{
}

void CLexerSelDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Change Lexer"));
    m_combo = BuildSelectionDialogBody(this, QStringLiteral("Available Lexers:"), kComboId);
}

bool CLexerSelDlg::OnInitDialog()
{
    // The first language is preselected when the current one is null or not listed.
    int selected = 0;
    for (auto& [key, lexer] : LexerMap) {
        // Style sets ("TextEditor", "HexEditor", ...) and empty entries are no languages.
        if (lexer.name.isEmpty())
            continue;
        // The count before the item is added is the index it is about to get. Skipped entries do
        // not count, so a map position would not do.
        if (&lexer == m_current)
            selected = m_combo->count();
        m_combo->addItem(lexer.name + QStringLiteral(" ( ") + lexer.description + QStringLiteral(" )"),
                         QVariant::fromValue(static_cast<void*>(&lexer)));
    }
    // An empty list gets -1, which OK turns into a null result.
    m_combo->setCurrentIndex(m_combo->count() > 0 ? selected : -1);
    m_banner.SetIcon(kLexerBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Lexer Selection"));
    m_banner.SetCaption(QStringLiteral("Select a new lexer to parse current file."));
    return CBannerDialog::OnInitDialog();
}

void CLexerSelDlg::OnOK()
{
    m_selected = m_combo->currentIndex() >= 0 ? static_cast<LexerInfo*>(m_combo->currentData().value<void*>()) : nullptr;
    CBannerDialog::OnOK();
}
