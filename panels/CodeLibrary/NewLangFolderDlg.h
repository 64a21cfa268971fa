// The "New Language" dialog: picks the language a new top-level folder of the code library is for.
#pragma once

#include "controls/MyDialog.h"

#include <QStringList>

class QComboBox;

class CNewLangFolderDlg : public CMyDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1246;
    static constexpr int kLanguagesId = 1112;

    // The descriptions offered, in order; the first is selected at opening.
    explicit CNewLangFolderDlg(QStringList descriptions, QWidget* parent = nullptr);

    // The chosen description (at most 31 characters) and its place in the list after OK; empty and -1 otherwise.
    const QString& Chosen() const { return m_chosen; }
    int ChosenIndex() const { return m_chosenIndex; }
    QComboBox* Languages() const { return m_languages; }

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void CreateControls() override;

private:
    QStringList m_descriptions;
    QString m_chosen;
    int m_chosenIndex = -1;
    QComboBox* m_languages = nullptr;
};
