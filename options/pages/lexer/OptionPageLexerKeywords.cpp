// The "Keywords" tab of the Lexers group.
#include "options/pages/lexer/OptionPageLexerKeywords.h"

#include "core/language/LexerInfo.h"
#include "options/pages/lexer/LexerTree.h"
#include "platform/Win32xx/WndBase.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>

// Shows one keyword list of the selected language at a time and writes each edit straight back to
// it. Choosing a row runs ShowKeywords, and typing runs StoreKeywords; both ask the tree for the
// language anew. Since filling the editor also fires its change signal, m_showing tells the two
// apart.
COptionPageLexerKeywords::COptionPageLexerKeywords() : OptionPage("Keywords", {0, 0, 0}) {}

void COptionPageLexerKeywords::CreateControls(QWidget* page)
{
    auto* layout = new QHBoxLayout(page);
    m_lists = new QListWidget(page);
    Win32xx::SetDlgCtrlID(m_lists, kListsId);
    // Only the lists a language has: an entry past them would edit nothing.
    for (int i = 0; i < LexerInfo::KeywordListCount; ++i)
        m_lists->addItem(QStringLiteral("Keywords List%1").arg(i));
    m_lists->setMaximumWidth(160);
    layout->addWidget(m_lists);
    m_edit = new QPlainTextEdit(page);
    Win32xx::SetDlgCtrlID(m_edit, kKeywordsEditId);
    layout->addWidget(m_edit, 1);
    QObject::connect(m_lists, &QListWidget::currentRowChanged, page, [this] { ShowKeywords(); });
    QObject::connect(m_edit, &QPlainTextEdit::textChanged, page, [this] { StoreKeywords(); });
}

void COptionPageLexerKeywords::Load()
{
    m_lists->setCurrentRow(0);
    // Called explicitly because setCurrentRow sends no signal when row 0 is already current,
    // although the language may be another one.
    ShowKeywords();
}

void COptionPageLexerKeywords::ShowKeywords()
{
    const LexerInfo* lexer = GetSelectedLexer();
    // The list may not exist yet when a language change arrives. With no language or row, the
    // editor keeps its text.
    const int list = m_lists != nullptr ? m_lists->currentRow() : -1;
    if (lexer == nullptr || list < 0)
        return;
    // Without the flag, setPlainText would make StoreKeywords write the text back and mark the
    // page as changed.
    m_showing = true;
    m_edit->setPlainText(lexer->GetKeywords(list));
    m_showing = false;
}

void COptionPageLexerKeywords::StoreKeywords()
{
    LexerInfo* lexer = GetSelectedLexer();
    const int list = m_lists->currentRow();
    if (m_showing || lexer == nullptr || list < 0)
        return;
    lexer->SetKeywords(m_edit->toPlainText(), list);
    MarkChanged();
}
