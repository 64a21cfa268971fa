// The "Properties" tab of the Lexers group: the selected language's lexer properties, name and value.
#pragma once

#include "options/pages/OptionPage.h"

class QTableWidget;

class COptionPageLexerProperties : public OptionPage {
public:
    static constexpr int kPropertiesId = 1472;

    COptionPageLexerProperties();

    // A committed value stands in the record already; the dialog re-applies the views.
    void Apply() override {}
    // The Font and Color tab puts every record back, properties included.
    void Cancel() override {}

    void OnLexerChanged() { FillProperties(); }
    // One row per property, in descending order of name; only the value column is editable.
    void FillProperties();

protected:
    void CreateControls(QWidget* page) override;
    void Load() override { FillProperties(); }

private:
    QTableWidget* m_list = nullptr;
    bool m_filling = false;
};
