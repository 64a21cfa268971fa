// The "Options" tab of the Lexers group: description, extensions, help file and editing defaults of the
// selected language, stored at OK for the language selected then.
#pragma once

#include "options/pages/OptionPage.h"

class CPathLineEdit;
class LexerInfo;
class QCheckBox;
class QComboBox;
class QLineEdit;

class COptionPageLexerOptions : public OptionPage {
public:
    static constexpr int kDescriptionId = 1139;
    static constexpr int kExtensionsId = 1140;
    static constexpr int kHelpFileId = 1170;
    static constexpr int kChooseHelpId = 1169;
    static constexpr int kAssociateId = 1068;
    static constexpr int kSmartIndentId = 1084;
    static constexpr int kExpandTabId = 1080;
    static constexpr int kTabSizeId = 1115;
    static constexpr int kShowLastFoldLineId = 1470;

    COptionPageLexerOptions();

    // Stores the fields into the language shown; a tab size that was not touched is kept as it is.
    void Apply() override;
    void Cancel() override {}

    void OnLexerChanged();
    void ShowLexer();
    // The entry of "2", "4", "6", "8" a tab size selects, -1 for none.
    static int TabSizeEntry(int tabSize);
    // Makes the program the desktop's default for the language's extensions when it asks for that (after
    // showing the new ones), else gives them back; extensions the language no longer lists are given back
    // too, and refused ones are reported.
    static void UpdateAssociations(const LexerInfo& lexer);

protected:
    void CreateControls(QWidget* page) override;
    void Load() override { OnLexerChanged(); }

private:
    void ChooseHelpFile();

    LexerInfo* m_lexer = nullptr;
    int m_shownTabEntry = -1;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_extensions = nullptr;
    CPathLineEdit* m_helpFile = nullptr;
    QComboBox* m_tabSize = nullptr;
};
