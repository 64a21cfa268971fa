// The Lexers page's tree of languages: one root item per language, and the language it selects.
#pragma once

#include <QPointer>
#include <QString>
#include <QTreeWidget>

class CStyleList;
class LexerInfo;

class LexerTree {
public:
    static constexpr int kMaxNameLength = 80;

    // The one tree; the Lexers page attaches its widget each time the page is built.
    static LexerTree& Instance();

    void Attach(QTreeWidget* tree) { m_tree = tree; }
    QTreeWidget* Tree() const { return m_tree; }

    // One root item per named language in map order (theme-only entries left out), item data the lexer id.
    void Fill();
    // Selects the first item whose text equals the name exactly, else the first item; false when empty.
    bool Select(const QString& name);
    // The selected item's text (up to 80 characters), or empty.
    QString SelectedName() const;

private:
    QPointer<QTreeWidget> m_tree;
};

// The selected language, or null when nothing is selected or its name is not in LexerMap.
LexerInfo* GetSelectedLexer();
CStyleList* GetSelectedLexerStyles();
