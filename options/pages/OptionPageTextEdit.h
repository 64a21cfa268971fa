// The "Edit Options" tab of the Text Editor group: editing behaviour, new-document defaults, word
// characters, the large-file limit and the call-tip colours.
#pragma once

#include "options/pages/OptionPageStyleBase.h"

class QComboBox;
class QLineEdit;

class COptionPageTextEdit : public OptionPageStyleBase {
public:
    static constexpr int kLineEndingId = 1107;
    static constexpr int kEncodingId = 1106;
    static constexpr int kWordCharsId = 1320;
    static constexpr int kLargeFileId = 1089;
    static constexpr int kMaxLinesId = 1128;

    COptionPageTextEdit();

    void Apply() override;

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    QComboBox* m_lineEnding = nullptr;
    QComboBox* m_encoding = nullptr;
    QLineEdit* m_wordChars = nullptr;
    QLineEdit* m_maxLines = nullptr;
};
