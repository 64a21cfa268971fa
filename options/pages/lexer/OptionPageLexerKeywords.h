// The "Keywords" tab of the Lexers group: the selected language's keyword lists, changed as typed.
#pragma once

#include "options/pages/OptionPage.h"

class QListWidget;
class QPlainTextEdit;

class COptionPageLexerKeywords : public OptionPage {
public:
    static constexpr int kKeywordsEditId = 1317;
    static constexpr int kListsId = 1479;

    COptionPageLexerKeywords();

    // The lists change as typed; the Font and Color tab's copy undoes them.
    void Apply() override {}
    void Cancel() override {}

    void OnLexerChanged() { ShowKeywords(); }
    void ShowKeywords();
    void StoreKeywords();

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    QPlainTextEdit* m_edit = nullptr;
    QListWidget* m_lists = nullptr;
    bool m_showing = false;
};
