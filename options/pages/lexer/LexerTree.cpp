// The Lexers page's tree of languages.
#include "options/pages/lexer/LexerTree.h"

#include "core/language/LexerMap.h"

#include <QTreeWidget>

// Holds the language tree in one shared object, through which the tabs find the selected language.
// The widget is kept in a QPointer that turns null when the widget is destroyed, so the methods
// check it before use. The selection travels as a name, which GetSelectedLexer looks up again on
// each call.
LexerTree& LexerTree::Instance()
{
    static LexerTree tree;
    return tree;
}

void LexerTree::Fill()
{
    if (m_tree == nullptr)
        return;
    m_tree->clear();
    for (const auto& [key, lexer] : LexerMap) {
        if (lexer.name.isEmpty())
            continue;
        auto* item = new QTreeWidgetItem(m_tree, {key});
        item->setData(0, Qt::UserRole, lexer.lexerId);
    }
}

bool LexerTree::Select(const QString& name)
{
    if (m_tree == nullptr || m_tree->topLevelItemCount() == 0)
        return false;
    QTreeWidgetItem* chosen = m_tree->topLevelItem(0);
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        // Cut in the same way as SelectedName does, so a name from there finds its item again. A
        // longer name passed in matches nothing and selects the first item.
        if (m_tree->topLevelItem(i)->text(0).left(kMaxNameLength) == name) {
            chosen = m_tree->topLevelItem(i);
            break;
        }
    }
    m_tree->setCurrentItem(chosen);
    return true;
}

QString LexerTree::SelectedName() const
{
    const QTreeWidgetItem* item = m_tree != nullptr ? m_tree->currentItem() : nullptr;
    return item != nullptr ? item->text(0).left(kMaxNameLength) : QString();
}

LexerInfo* GetSelectedLexer()
{
    const QString name = LexerTree::Instance().SelectedName();
    return name.isEmpty() ? nullptr : FindLexer(name);
}

// The list is a member of the language, not a copy, so changes through the pointer change the
// language itself.
CStyleList* GetSelectedLexerStyles()
{
    LexerInfo* lexer = GetSelectedLexer();
    return lexer != nullptr ? &lexer->styles : nullptr;
}
