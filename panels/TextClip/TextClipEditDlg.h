// The Text Clip Editor: a clip's shortcut and its text, edited unescaped and shown escaped, with buttons
// that insert the "$0" to "$5" fields and the one "$SEL$" marker.
#pragma once

#include <QDialog>

class CClipEditView;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class CTextClipEditDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId { IdShortcut = 1317, IdPreview = 1474, IdEscaped = 1472, IdInsertField = 1462, IdInsertSel = 1473 };

    // Edits the clip under the shortcut (a new clip when it is empty) of the named language.
    CTextClipEditDlg(const QString& language, const QString& shortcut, const QString& escapedText, QWidget* parent = nullptr);

    QString Shortcut() const;
    QString EscapedText() const;
    CClipEditView& Editor() { return *m_editor; }
    // Types "$" and the digit (0 to 5) into the editor over its selection.
    void InsertField(int digit);
    // Types "$SEL$" unless the text has it already (then says so).
    void InsertSelectionMarker();

public slots:
    // Saves: asks before replacing another clip's shortcut, stores under the shortcut (a changed
    // shortcut renames the clip), writes the language's files and closes.
    void accept() override;

private:
    void UpdateEscaped();

    QString m_language;
    QString m_originalShortcut;
    bool m_editing;
    QLineEdit* m_shortcut;
    QPlainTextEdit* m_escaped;
    CClipEditView* m_editor;
    QToolButton* m_insertField;
};
