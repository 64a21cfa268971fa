// The "Options" tab of the Lexers group.
#include "options/pages/lexer/OptionPageLexerOptions.h"

#include "controls/PathLineEdit.h"
#include "core/ids/MessageKinds.h"
#include "core/language/LexerInfo.h"
#include "core/util/Log.h"
#include "core/util/StringHelpers.h"
#include "platform/DesktopAssociations.h"
#include "platform/MessageBox.h"
#include "platform/PathStatus.h"
#include "options/pages/PageInteraction.h"
#include "options/pages/lexer/LexerTree.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Edits the general options of one language and its file associations. OnLexerChanged takes the
// language from the tree into m_lexer, ShowLexer copies its fields into the controls, and Apply
// copies them back before it updates the desktop's associations. The help file is the exception,
// being written to the language as soon as it is chosen. A table pairs each check box with a
// member of the language, and building, showing and applying all loop over it.
struct LexerCheck {
    int id;
    const char* text;
    bool LexerInfo::*field;
};

constexpr LexerCheck kLexerOptionChecks[] = {
    {COptionPageLexerOptions::kAssociateId, "Associate files with Quilldex", &LexerInfo::registerExtensions},
    {COptionPageLexerOptions::kSmartIndentId, "Enable smart indent", &LexerInfo::enableSmartIndent},
    {COptionPageLexerOptions::kExpandTabId, "Expand Tab, Tab Size:", &LexerInfo::replaceTabBySpaces},
    {COptionPageLexerOptions::kShowLastFoldLineId, "Show last line of folded block", &LexerInfo::showLastFoldLine},
};

// Gives null when no check box has the id. ShowLexer and Apply use the result unchecked, so every
// id in the table needs its box from CreateControls.
QCheckBox* LexerOptionBox(QWidget* page, int id)
{
    return qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(page, id));
}

} // namespace

COptionPageLexerOptions::COptionPageLexerOptions() : OptionPage("Options", {0, 0, 0}) {}

// Maps sizes 2, 4, 6 and 8 to entries 0 to 3, and those below 2 or above 9 to -1. The division
// rounds down, so 5 shows entry 1, the one for 4.
int COptionPageLexerOptions::TabSizeEntry(int tabSize)
{
    return tabSize >= 2 && tabSize < 10 ? tabSize / 2 - 1 : -1;
}

void COptionPageLexerOptions::CreateControls(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    const auto addLine = [page, grid]<typename Edit = QLineEdit>(int row, const char* label, int id, bool readOnly) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), page), row, 0);
        auto* edit = new Edit(page);
        Win32xx::SetDlgCtrlID(edit, id);
        edit->setReadOnly(readOnly);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    m_description = addLine(0, "Description:", kDescriptionId, true);
    m_extensions = addLine(1, "Extensions:", kExtensionsId, false);
    // The type cannot be deduced from the arguments, so it is given through the lambda's
    // operator(). This line needs CPathLineEdit for its SetPath.
    m_helpFile = addLine.operator()<CPathLineEdit>(2, "Help File:", kHelpFileId, true);
    auto* choose = new QPushButton(QStringLiteral("..."), page);
    Win32xx::SetDlgCtrlID(choose, kChooseHelpId);
    grid->addWidget(choose, 2, 2);
    layout->addLayout(grid);
    for (const LexerCheck& check : kLexerOptionChecks) {
        auto* box = new QCheckBox(QString::fromLatin1(check.text), page);
        Win32xx::SetDlgCtrlID(box, check.id);
        // The tab box shares its row with the size list; the others stand alone.
        if (check.id != kExpandTabId) {
            layout->addWidget(box);
            continue;
        }
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        m_tabSize = new QComboBox(page);
        Win32xx::SetDlgCtrlID(m_tabSize, kTabSizeId);
        m_tabSize->addItems({"2", "4", "6", "8"});
        // Never squeezed below its numbers.
        m_tabSize->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(m_tabSize);
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addStretch(1);
    QObject::connect(choose, &QPushButton::clicked, page, [this] { ChooseHelpFile(); });
}

// The language is remembered, so Apply writes to the one last shown here and does not ask the tree
// again.
void COptionPageLexerOptions::OnLexerChanged()
{
    m_lexer = GetSelectedLexer();
    ShowLexer();
}

void COptionPageLexerOptions::ShowLexer()
{
    if (m_lexer == nullptr || Widget() == nullptr)
        return;
    m_description->setText(m_lexer->description);
    m_helpFile->SetPath(m_lexer->helpFile);
    m_extensions->setText(m_lexer->extensions);
    for (const LexerCheck& check : kLexerOptionChecks)
        LexerOptionBox(Widget(), check.id)->setChecked(m_lexer->*check.field);
    // Remembered so that Apply can tell a picked entry from the one shown at the start.
    m_shownTabEntry = TabSizeEntry(m_lexer->tabSize);
    m_tabSize->setCurrentIndex(m_shownTabEntry);
}

void COptionPageLexerOptions::ChooseHelpFile()
{
    const QString path = PageInteraction::ChooseFile(Widget(), PageInteraction::FileMode::Open, QString(),
                                                     QStringLiteral("Help Files (*.chm *.html *.htm *.pdf)"));
    // Cancelling, or naming something that is not a file, leaves the old help file in place.
    if (path.isEmpty() || !ReadPathDetails(path).isFile)
        return;
    m_helpFile->SetPath(path);
    // Stored right here, because Apply does not read the help file control.
    if (m_lexer != nullptr)
        m_lexer->helpFile = path;
    MarkChanged();
}

void COptionPageLexerOptions::Apply()
{
    if (m_lexer == nullptr || Widget() == nullptr)
        return;
    for (const LexerCheck& check : kLexerOptionChecks)
        m_lexer->*check.field = LexerOptionBox(Widget(), check.id)->isChecked();
    // An odd or out-of-range size shows no entry; it changes only when the user picks one.
    const int entry = m_tabSize->currentIndex();
    // With size 5 entry 1 is shown; leaving it keeps 5, while picking entry 2 stores 2 * (2 + 1) =
    // 6.
    if (entry >= 0 && entry != m_shownTabEntry)
        m_lexer->tabSize = 2 * (entry + 1);
    m_lexer->extensions = m_extensions->text();
    // Comes last because it reads the check box and extensions stored just above.
    UpdateAssociations(*m_lexer);
}

// Compares what the desktop has associated with this language to what its extensions ask for, then
// adds, releases and rewrites. With "cpp" and "h" associated and the text "h;hpp", h is kept, hpp
// needs the user's consent and cpp is released. Answering no only leaves hpp out; cpp is still
// released.
void COptionPageLexerOptions::UpdateAssociations(const LexerInfo& lexer)
{
    Platform::DesktopAssociations desktop;
    const QStringList associated = desktop.AssociatedBy(lexer.name);
    QStringList wanted;
    QStringList added;
    QStringList refused;
    // With the option off the wanted list stays empty, so the loop below releases everything the
    // language had.
    if (lexer.registerExtensions) {
        for (const QString& extension : SplitString(lexer.extensions, QLatin1Char(';'))) {
            if (!Platform::DesktopAssociations::IsAcceptedExtension(extension))
                refused << extension;
            else if (!wanted.contains(extension))
                (associated.contains(extension) ? wanted : added) << extension;
        }
    }
    if (!refused.isEmpty())
        ShowMessageText(MessageError, QStringLiteral("These extensions cannot be associated with Quilldex: %1")
                                          .arg(refused.join(QStringLiteral(", "))));
    bool touched = false;
    // The question comes only when there is something new; extensions already associated are kept
    // without asking.
    if (!added.isEmpty() &&
        ShowMessageText(MessageQuestion, QStringLiteral("Make Quilldex the default program for files ending in .%1?")
                                             .arg(added.join(QStringLiteral(", .")))) == Platform::IdYes) {
        wanted << added;
        touched = true;
    }
    bool failed = false;
    for (const QString& extension : associated) {
        if (!wanted.contains(extension)) {
            // The call stands before the "or", so it runs even after an earlier failure. The other
            // way round, the first failure would skip the remaining extensions.
            failed = !desktop.UnassociateExtension(extension) || failed;
            touched = true;
        }
    }
    // The wanted list includes the extensions kept from before, so their entries are written again
    // on each Apply.
    if (!wanted.isEmpty())
        failed = !desktop.RegisterDocumentType(QCoreApplication::applicationFilePath()) || failed;
    for (const QString& extension : wanted)
        failed = !desktop.AssociateExtension(extension, lexer.name) || failed;
    // One message covers all failures, after every step has been tried.
    if (failed)
        ShowMessageText(MessageError, QStringLiteral("The file associations of %1 could not be written completely.").arg(lexer.name));
    // Only added or released extensions set the flag; rewriting the kept ones alone does not cause
    // a refresh.
    if (touched)
        desktop.RefreshDesktopDatabases();
}
