// Chooses the language a document is shown in.
#pragma once

#include "controls/BannerDialog.h"

class LexerInfo;
class QComboBox;

class CLexerSelDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 206;
    static constexpr int kComboId = 1312;

    explicit CLexerSelDlg(const LexerInfo* current, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    // The chosen language after OK; null when none.
    LexerInfo* GetSelectedLexer() const { return m_selected; }

protected:
    void CreateControls() override;

private:
    const LexerInfo* m_current;
    LexerInfo* m_selected = nullptr;
    QComboBox* m_combo = nullptr;
};
