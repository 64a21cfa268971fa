// The program's open and save dialogs on Qt's own file dialog.
#include "controls/filedialogs/FileDialog.h"

#include "controls/filedialogs/ReplaceQuestion.h"

#include "core/document/Document.h"
#include "core/encoding/CharsetTable.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/FieldPath.h"
#include "platform/FileNameBytes.h"
#include "platform/PathStatus.h"
#include "platform/Win32xx/WndBase.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

enum FileDialogControl { IdEncodingList = 1441, IdEncodingLabel = 1442, IdHexFormat = 1446 };

CFileDialog::Runner& FileDialogRunner()
{
    static CFileDialog::Runner runner;
    return runner;
}

QString ActiveDocumentFolder()
{
    CTextEditView* view = Services::Frame().GetActiveTextView();
    CDocument* doc = view == nullptr ? nullptr : view->GetDocument();
    if (doc == nullptr || doc->IsUntitled() || doc->GetPathName().isEmpty())
        return QString();
    return QFileInfo(doc->GetPathName()).absolutePath();
}

// The folder itself when the dialog can name it, else its nearest ancestor that it can: the dialog names
// files by UTF-8 only.
QString NameableFolder(const QString& folder)
{
    QString nameable = folder;
    while (FileNameToBytes(nameable) != nameable.toUtf8() && nameable.contains(u'/'))
        nameable = nameable.left(std::max<qsizetype>(1, nameable.lastIndexOf(u'/')));
    return nameable;
}

// Starts the dialog in the folder, or in the nearest one it can show: a save there holds the whole path in
// the name field as it reads (stray bytes as "\xHH"), which is read back to the folder's own bytes.
void StartIn(QFileDialog& dialog, const QString& folder, const QString& fileName)
{
    if (folder.isEmpty())
        return;
    const QString nameable = NameableFolder(folder);
    dialog.setDirectory(nameable);
    auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (dialog.acceptMode() == QFileDialog::AcceptSave && nameable != folder && nameField != nullptr)
        nameField->setText(ShownFileName(folder + u'/' + (fileName.isEmpty() ? nameField->text() : fileName)));
}

int RunDialog(QFileDialog& dialog)
{
    const CFileDialog::Runner& runner = FileDialogRunner();
    return runner ? runner(dialog) : dialog.exec();
}

// Qt's dialog checks the names as typed; the program reads them back to the names they stand for (stray
// bytes typed as "\xHH", names listed with U+FFFD). Opening takes a name that exists read back; saving asks
// before replacing a file found only read back, and No stays in the dialog, as Qt's own question does.
class ReadBackFileDialog : public QFileDialog {
public:
    explicit ReadBackFileDialog(QWidget* parent, const QString& caption = QString()) : QFileDialog(parent, caption)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        // Qt greys Open after each edit of a name it cannot find as typed; this runs after it.
        if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            connect(field, &QLineEdit::textChanged, this, [this] { EnableOpenOfReadBackFiles(); });
    }

protected:
    void accept() override
    {
        if (fileMode() == Directory) {
            AcceptFolder();
            return;
        }
        PreferATypedNameThatReadsBack();
        const QStringList chosen = selectedFiles();
        bool readBackOnly = false;
        bool allThere = !chosen.isEmpty();
        for (const QString& name : chosen) {
            const QString checked = QFileInfo(name).absoluteFilePath();
            const QString path = PathFromFieldText(checked);
            if (acceptMode() == AcceptSave && !MayReplaceReadBackFile(this, checked, path, windowTitle()))
                return;
            readBackOnly = readBackOnly || (path != checked && !PathExists(checked));
            allThere = allThere && PathExists(path) && !IsFolderPath(path);
        }
        if (acceptMode() == AcceptOpen && readBackOnly && allThere)
            QDialog::accept();
        else
            QFileDialog::accept();
    }

private:
    // A folder named as typed is Qt's to take; one that exists only read back ("\xHH" typed for a stray
    // byte) is taken here, where Qt would say it is not found.
    void AcceptFolder()
    {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1) {
            const QString typed = QFileInfo(chosen.first()).absoluteFilePath();
            if (!PathExists(typed) && IsFolderPath(PathFromFieldText(typed))) {
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

    // Whether a chosen name, read back, is what the dialog chooses: a folder, or an existing file.
    bool IsChoosable(const QString& name) const
    {
        const QString path = PathFromFieldText(QFileInfo(name).absoluteFilePath());
        return fileMode() == Directory ? IsFolderPath(path) : PathExists(path) && !IsFolderPath(path);
    }

    // Qt takes the rows selected in its list before the typed name, and its completion selects the nearest
    // listed folder of a name it cannot list: a typed name that reads back to an existing file wins.
    void PreferATypedNameThatReadsBack()
    {
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (field == nullptr || list == nullptr || list->selectionModel() == nullptr || field->text().isEmpty()
            || field->text().startsWith(u'"'))
            return;
        const QString typed = PathFromFieldText(QDir(directory().absolutePath()).absoluteFilePath(field->text()));
        if (PathExists(typed) && !IsFolderPath(typed))
            list->selectionModel()->clearSelection();
    }

    // Open takes names that exist read back, so its button (and Enter) must too.
    void EnableOpenOfReadBackFiles()
    {
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* open = buttons == nullptr ? nullptr : buttons->button(QDialogButtonBox::Open);
        if (acceptMode() != AcceptOpen || open == nullptr || open->isEnabled())
            return;
        const QStringList chosen = selectedFiles();
        const bool allThere = !chosen.isEmpty()
            && std::all_of(chosen.begin(), chosen.end(), [this](const QString& name) { return IsChoosable(name); });
        if (allThere)
            open->setEnabled(true);
    }
};

} // namespace

CFileDialog::Runner CFileDialog::SetRunner(Runner runner)
{
    Runner previous = std::move(FileDialogRunner());
    FileDialogRunner() = std::move(runner);
    return previous;
}

CFileDialog::CFileDialog(bool documentMode, QWidget* parent)
    : m_documentMode(documentMode), m_dialog(std::make_unique<ReadBackFileDialog>(parent))
{
    m_dialog->setAcceptMode(documentMode ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    m_dialog->setFileMode(documentMode ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    AddChoices(documentMode);
}

CFileDialog::~CFileDialog() = default;

void CFileDialog::AddChoices(bool withHex)
{
    auto* grid = qobject_cast<QGridLayout*>(m_dialog->layout());
    auto* label = new QLabel(QStringLiteral("Encoding:"), m_dialog.get());
    Win32xx::SetDlgCtrlID(label, IdEncodingLabel);
    m_encodingList = new QComboBox(m_dialog.get());
    Win32xx::SetDlgCtrlID(m_encodingList, IdEncodingList);
    label->setBuddy(m_encodingList);
    FillEncodingList();
    QObject::connect(m_encodingList, &QComboBox::currentIndexChanged, m_encodingList, [this](int index) {
        const char* name = index <= 0 ? nullptr
                                      : CharsetTable::Instance().GetNameFromDisplayName(m_encodingList->itemText(index));
        m_encoding = name == nullptr ? QString() : QString::fromLatin1(name);
    });
    if (withHex) {
        m_hexBox = new QCheckBox(QStringLiteral("Open in Hex"), m_dialog.get());
        Win32xx::SetDlgCtrlID(m_hexBox, IdHexFormat);
        QObject::connect(m_hexBox, &QCheckBox::toggled, m_hexBox, [this](bool on) { m_openInHex = on; });
    }
    if (grid == nullptr)
        return;
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(m_encodingList, row, 1);
    if (m_hexBox != nullptr)
        grid->addWidget(m_hexBox, row, 2);
}

void CFileDialog::FillEncodingList()
{
    const CharsetTable& table = CharsetTable::Instance();
    m_encodingList->addItem(QStringLiteral("Automatic"));
    for (unsigned row = 0; row < table.GetRowCount(); ++row)
        m_encodingList->addItem(table.GetDisplayName(row));
    m_encodingList->setCurrentIndex(0);
}

void CFileDialog::SetupFilters()
{
    m_filters = BuildFileFilters(m_documentMode);
    QStringList names;
    for (const FileFilter& filter : m_filters)
        names.append(ToQtNameFilter(filter));
    m_dialog->setNameFilters(names);
}

void CFileDialog::SetFileName(const QString& name)
{
    if (m_documentMode)
        return;
    m_fileName = name;
    m_dialog->selectFile(ShownFileName(name));
    m_dialog->setDefaultSuffix(QFileInfo(name).suffix());
}

QString CFileDialog::InitialDir(const QString& folder) const
{
    if (!folder.isEmpty())
        return folder;
    if (m_documentMode && Settings->dirFollowCurDoc)
        return ActiveDocumentFolder();
    return Settings->GetLastFolder();
}

bool CFileDialog::Run(const QString& folder)
{
    // The dialog cannot show a folder whose name is not UTF-8 (it reads names with U+FFFD for stray bytes).
    StartIn(*m_dialog, InitialDir(folder), m_fileName);
    if (RunDialog(*m_dialog) != QDialog::Accepted)
        return false;
    if (folder.isEmpty())
        Settings->SetLastFolder(m_dialog->directory().absolutePath());
    return true;
}

std::optional<QStringList> CFileDialog::DoOpen(bool multiSelect, const QString& folder)
{
    m_dialog->setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!Run(folder))
        return std::nullopt;
    QStringList paths;
    for (const QString& path : m_dialog->selectedFiles())
        paths.append(PathFromFieldText(QFileInfo(path).absoluteFilePath()));
    return paths;
}

QString CFileDialog::DoSave(const QString& folder)
{
    if (!Run(folder))
        return QString();
    const QStringList chosen = m_dialog->selectedFiles();
    return chosen.isEmpty() ? QString() : PathFromFieldText(QFileInfo(chosen.first()).absoluteFilePath());
}

QString CFileDialog::ChooseFile(QWidget* parent, Purpose purpose, const QString& proposedPath, const QString& filter,
                                const QString& caption)
{
    const bool save = purpose == Purpose::Save;
    ReadBackFileDialog dialog(parent, caption);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    const QFileInfo proposed(proposedPath);
    const bool isFolder = proposedPath.isEmpty() || IsFolderPath(proposedPath);
    const QString folder = isFolder ? proposedPath : proposed.absolutePath();
    const QString fileName = isFolder ? QString() : proposed.fileName();
    if (!fileName.isEmpty())
        dialog.selectFile(ShownFileName(fileName));
    StartIn(dialog, folder, fileName);
    if (RunDialog(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : PathFromFieldText(QFileInfo(chosen.first()).absoluteFilePath());
}

QString CFileDialog::BrowseForFolder(QWidget* parent, const QString& initialFolder)
{
    // Read back as the file dialogs are: a folder typed with "\xHH" for a stray byte, or listed with U+FFFD
    // for one, is found again on disk by its bytes.
    ReadBackFileDialog dialog(parent, QStringLiteral("Please select a folder:"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    StartIn(dialog, initialFolder, QString());
    if (RunDialog(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : PathFromFieldText(QFileInfo(chosen.first()).absoluteFilePath());
}
