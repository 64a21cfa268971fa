// The Text Clip Editor dialog.
#include "panels/TextClip/TextClipEditDlg.h"

#include "core/ids/MessageKinds.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/util/Log.h"
#include "core/util/StringHelpers.h"
#include "panels/TextClip/ClipEditView.h"
#include "platform/MessageBox.h"
#include "platform/Win32xx/Resource.h"
#include "platform/Win32xx/WndBase.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Edits one clip, unescaped, in a Scintilla view and mirrors its changes, escaped, into a
// read-only box whose text is what gets saved. The constructor loads the clip and only then
// connects the mirror. The field and marker buttons type into the view, so what they insert
// reaches the box by the same path. accept() writes the box's text into the language's clip map
// under the shortcut, saves the language and closes the dialog.
constexpr int kFieldCount = 6;
constexpr int kBannerIcon = 296;
constexpr int kInsertFieldIcon = 297;
constexpr int kInsertSelectionIcon = 298;

} // namespace

// Whether this is an edit is settled here by the shortcut passed in; what is typed into the
// shortcut field later does not change it.
CTextClipEditDlg::CTextClipEditDlg(const QString& language, const QString& shortcut, const QString& escapedText, QWidget* parent)
    : QDialog(parent), m_language(language), m_originalShortcut(shortcut), m_editing(!shortcut.isEmpty()),
      m_shortcut(new QLineEdit(shortcut, this)), m_escaped(new QPlainTextEdit(this)), m_editor(new CClipEditView(this)),
      m_insertField(new QToolButton(this))
{
    setWindowTitle(QStringLiteral("Text Clip Editor"));
    auto* banner = new QLabel(QStringLiteral("<b>Text Clip Editor</b><br>You can create or edit a text clip here."), this);
    Win32xx::SetDlgCtrlID(m_shortcut, IdShortcut);
    Win32xx::SetDlgCtrlID(m_escaped, IdEscaped);
    Win32xx::SetDlgCtrlID(m_editor, IdPreview);
    Win32xx::SetDlgCtrlID(m_insertField, IdInsertField);
    m_editor->Create(this);
    m_editor->setFrameShape(QFrame::Box);
    m_escaped->setReadOnly(true);
    m_escaped->setPlainText(escapedText);

    m_insertField->setText(QStringLiteral("Insert $0"));
    m_insertField->setIcon(Win32xx::LoadIconResource(kInsertFieldIcon));
    m_insertField->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_insertField->setPopupMode(QToolButton::MenuButtonPopup);
    auto* fields = new QMenu(m_insertField);
    // Runs from 0 to 5, giving "Insert $0" to "Insert $5". The digit is captured by value, as each
    // item needs its own.
    for (int digit = 0; digit < kFieldCount; ++digit)
        fields->addAction(QStringLiteral("Insert $%1").arg(digit), this, [this, digit] { InsertField(digit); });
    m_insertField->setMenu(fields);
    // In this popup mode only the arrow opens the menu by itself. The connection makes the
    // button's main part open it too, so a field is always picked from the menu.
    connect(m_insertField, &QToolButton::clicked, m_insertField, &QToolButton::showMenu);
    auto* insertSel = new QPushButton(QStringLiteral("Insert $SEL$"), this);
    Win32xx::SetDlgCtrlID(insertSel, IdInsertSel);
    insertSel->setIcon(Win32xx::LoadIconResource(kInsertSelectionIcon));
    connect(insertSel, &QPushButton::clicked, this, &CTextClipEditDlg::InsertSelectionMarker);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    Win32xx::SetDlgCtrlID(save, 1);
    Win32xx::SetDlgCtrlID(cancel, 2);
    save->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTextClipEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTextClipEditDlg::reject);

    auto* markers = new QHBoxLayout;
    markers->addWidget(m_insertField);
    markers->addWidget(insertSel);
    markers->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ShortCut:"), m_shortcut);
    form->addRow(QStringLiteral("Preview:"), m_editor);
    form->addRow(QString(), markers);
    form->addRow(QStringLiteral("Text Clip:"), m_escaped);
    auto* layout = new QVBoxLayout(this);
    auto* bannerIcon = new QLabel(this);
    bannerIcon->setPixmap(Win32xx::LoadIconPixmap(kBannerIcon, Win32xx::kLargeIconSize));
    auto* bannerRow = new QHBoxLayout;
    bannerRow->addWidget(bannerIcon);
    bannerRow->addWidget(banner, 1);
    layout->addLayout(bannerRow);
    layout->addLayout(form, 1);
    layout->addWidget(buttons);
    resize(520, 420);

    // UnescapeString() works in place, so it gets a copy.
    QString unescaped = escapedText;
    UnescapeString(unescaped);
    m_editor->Calls().ClearAll();
    m_editor->SetText(unescaped);
    // Connected after the load, so the box keeps the stored text exactly as passed in until the
    // first edit. Connected earlier, the load itself would replace it with newly escaped text.
    connect(m_editor, &CClipEditView::TextChanged, this, &CTextClipEditDlg::UpdateEscaped);
}

QString CTextClipEditDlg::Shortcut() const
{
    return m_shortcut->text();
}

QString CTextClipEditDlg::EscapedText() const
{
    return m_escaped->toPlainText();
}

// Runs inside Scintilla's modification notification, so it may read the editor but must not change
// its text. The whole text is escaped again each time, so the box cannot drift from the editor.
void CTextClipEditDlg::UpdateEscaped()
{
    m_escaped->setPlainText(EscapeString(m_editor->GetText(), false));
}

void CTextClipEditDlg::InsertField(int digit)
{
    // InsertField(3) types "$3"; number() turns the digit into its character.
    const QByteArray field = "$" + QByteArray::number(digit);
    m_editor->Calls().ReplaceSel(field);
}

void CTextClipEditDlg::InsertSelectionMarker()
{
    // The whole text is searched, the selection included, so the marker is also refused when the
    // selected text is the marker itself.
    if (m_editor->GetText().contains(QStringLiteral("$SEL$"))) {
        ShowMessageA(MessageInformation, "A text clip cannot include more than one selection!");
        return;
    }
    m_editor->Calls().ReplaceSel(QByteArrayView("$SEL$"));
}

void CTextClipEditDlg::accept()
{
    // Found by name at the time of saving, not kept from the constructor. When the language is
    // gone, nothing is saved and the dialog stays open.
    LexerInfo* lexer = FindLexer(m_language);
    if (lexer == nullptr)
        return;
    std::map<QString, QString>& clips = lexer->textClips.clips;
    const QString shortcut = Shortcut();
    // Editing "for" and keeping that shortcut gives false, as the clip only replaces itself.
    // Renaming "for" to "if" gives true when "if" exists, and so does a new clip named "if".
    const bool takesAnother = (!m_editing || shortcut != m_originalShortcut) && clips.contains(shortcut);
    if (takesAnother
        && ShowMessageA(MessageQuestion, "A text clip with the same shortcut has been existed, would you like to replace it?")
               != Platform::IdYes)
        return;
    // A rename removes the old entry, or the clip would be there twice. This comes after the
    // question, so an answer other than Yes leaves both clips untouched and the dialog open for
    // another shortcut.
    if (m_editing && shortcut != m_originalShortcut)
        clips.erase(m_originalShortcut);
    clips[shortcut] = EscapedText();
    Settings->SaveLexer(m_language);
    QDialog::accept();
}
