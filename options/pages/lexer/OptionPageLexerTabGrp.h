// The "Lexers" page: the tree of languages beside the tabs that edit the selected one.
#pragma once

#include "core/ids/OptionsPageIds.h"
#include "core/services/IOptionsPage.h"
#include "options/pages/lexer/LexerTree.h"
#include "options/pages/lexer/OptionPageLexerKeywords.h"
#include "options/pages/lexer/OptionPageLexerOptions.h"
#include "options/pages/lexer/OptionPageLexerProperties.h"
#include "options/pages/lexer/OptionPageStyleLexer.h"

class COptionPageLexerTabGrp : public IOptionsPage {
public:
    static constexpr int kTreeId = 1298;
    static constexpr int kTabId = 1458;

    QString Caption() const override { return QStringLiteral("Lexers"); }
    OptionsPagePlace Place() const override { return {OptionsPageLexers, 0, 7}; }
    QWidget* Build(QWidget* parent) override;
    // Options, Font and Color, Properties, Keywords, in this order.
    void Apply() override;
    void Cancel() override;

    // Refills the tree, selecting the active document's language or else the first.
    void FillLexerTree();
    void SelectLexer(const QString& name);
    void OnLexerChanged();
    void RefreshStyles() { m_styles.FillStyleList(GetSelectedLexerStyles()); }

    COptionPageStyleLexer& FontAndColor() { return m_styles; }
    COptionPageLexerOptions& Options() { return m_options; }
    COptionPageLexerProperties& Properties() { return m_properties; }
    COptionPageLexerKeywords& Keywords() { return m_keywords; }

private:
    COptionPageStyleLexer m_styles;
    COptionPageLexerOptions m_options;
    COptionPageLexerProperties m_properties;
    COptionPageLexerKeywords m_keywords;
    bool m_filling = false;
};
