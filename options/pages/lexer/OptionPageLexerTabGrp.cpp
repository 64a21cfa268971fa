// The "Lexers" page.
#include "options/pages/lexer/OptionPageLexerTabGrp.h"

#include "core/document/Document.h"
#include "core/language/LexerMap.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "platform/Win32xx/WndBase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTabWidget>
#include <QTreeWidget>

// Puts the language tree beside four tabs and keeps the tabs in step with the tree's selection.
// Build creates the controls, then fills the tree, which selects a language and so loads the tabs
// through OnLexerChanged. The tabs edit the shared language record, so Apply and Cancel are passed
// on to each of them.
QWidget* COptionPageLexerTabGrp::Build(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QHBoxLayout(page);
    auto* tree = new QTreeWidget(page);
    Win32xx::SetDlgCtrlID(tree, kTreeId);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setFixedWidth(150);
    layout->addWidget(tree);
    auto* tabs = new QTabWidget(page);
    Win32xx::SetDlgCtrlID(tabs, kTabId);
    layout->addWidget(tabs, 1);
    LexerTree::Instance().Attach(tree);
    tabs->addTab(m_styles.Build(tabs), m_styles.Caption());
    tabs->addTab(m_options.Build(tabs), m_options.Caption());
    tabs->addTab(m_properties.Build(tabs), m_properties.Caption());
    tabs->addTab(m_keywords.Build(tabs), m_keywords.Caption());
    QObject::connect(tree, &QTreeWidget::currentItemChanged, page, [this] { OnLexerChanged(); });
    FillLexerTree();
    tabs->setCurrentIndex(0);
    return page;
}

void COptionPageLexerTabGrp::FillLexerTree()
{
    // Filling can move the tree's current item; the flag holds the tabs back until SelectLexer
    // refreshes them.
    m_filling = true;
    QString name;
    if (CDocument* document = Services::Frame().GetActiveDocument()) {
        if (const LexerInfo* lexer = document->GetLexer(false))
            name = lexer->GetName();
    }
    LexerTree::Instance().Fill();
    m_filling = false;
    SelectLexer(name);
}

void COptionPageLexerTabGrp::SelectLexer(const QString& name)
{
    LexerTree::Instance().Select(name);
    // The tree signals only a changed current item, so a language that is already current needs
    // this direct call to refresh the tabs.
    OnLexerChanged();
}

void COptionPageLexerTabGrp::OnLexerChanged()
{
    LexerInfo* lexer = GetSelectedLexer();
    if (m_filling || lexer == nullptr)
        return;
    m_styles.FillStyleList(&lexer->styles);
    m_options.OnLexerChanged();
    m_properties.OnLexerChanged();
    m_keywords.OnLexerChanged();
}

void COptionPageLexerTabGrp::Apply()
{
    // Options goes before the styles tab, whose Apply copies LexerMap for a later Cancel; the copy
    // then includes the option fields just stored.
    m_options.Apply();
    m_styles.Apply();
    m_properties.Apply();
    m_keywords.Apply();
}

void COptionPageLexerTabGrp::Cancel()
{
    m_options.Cancel();
    m_styles.Cancel();
    m_properties.Cancel();
    m_keywords.Cancel();
}
