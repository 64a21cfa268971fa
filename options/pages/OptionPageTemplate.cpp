// The Templates page.
#include "options/pages/OptionPageTemplate.h"

#include "controls/IconButton.h"
#include "core/ids/OptionsPageIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/util/AppGlobals.h"
#include "options/pages/ListRows.h"
#include "options/pages/PageInteraction.h"
#include "platform/FileNameBytes.h"
#include "platform/Win32xx/WndBase.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Edits the template list directly in Settings, with row i of the list widget standing for entry i
// of the vector. Selecting a row runs ShowTemplate, which fills the fields; typing a menu text
// writes it back to the entry and its row. Add, Remove and Move change the vector and the widget
// together, since a mismatch would make edits hit the wrong template. Load must follow
// CreateControls, and it takes the copy that Cancel restores.
COptionPageTemplate::COptionPageTemplate() : OptionPage("Templates", {OptionsPageTemplates, 0, 6}) {}

void COptionPageTemplate::CreateControls(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Templates"), page);
    auto* row = new QHBoxLayout(group);
    m_list = new QListWidget(group);
    Win32xx::SetDlgCtrlID(m_list, kListId);
    row->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    const auto button = [&](int id, const char* text, int icon) {
        auto* b = CIconButton::Create(group, id, QString::fromLatin1(text), icon);
        buttons->addWidget(b);
        return b;
    };
    QObject::connect(button(kAddId, "Add", ButtonIcon::kAdd), &QPushButton::clicked, page, [this] { Add(); });
    QObject::connect(button(kRemoveId, "Remove", ButtonIcon::kDelete), &QPushButton::clicked, page, [this] { Remove(); });
    m_up = button(kUpId, "Up", ButtonIcon::kUp);
    m_down = button(kDownId, "Down", ButtonIcon::kDown);
    QObject::connect(m_up, &QPushButton::clicked, page, [this] { Move(-1); });
    QObject::connect(m_down, &QPushButton::clicked, page, [this] { Move(1); });
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addWidget(group, 1);

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    auto* form = new QFormLayout(options);
    m_menuText = new QLineEdit(options);
    Win32xx::SetDlgCtrlID(m_menuText, kMenuTextId);
    form->addRow(QStringLiteral("Menu Text:"), m_menuText);
    m_file = new QLineEdit(options);
    Win32xx::SetDlgCtrlID(m_file, kFileId);
    m_file->setReadOnly(true);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), options);
    Win32xx::SetDlgCtrlID(browse, kBrowseId);
    fileRow->addWidget(browse);
    auto* open = new QPushButton(QStringLiteral("Open"), options);
    Win32xx::SetDlgCtrlID(open, kOpenId);
    fileRow->addWidget(open);
    form->addRow(QStringLiteral("Template File:"), fileRow);
    layout->addWidget(options);
    QObject::connect(browse, &QPushButton::clicked, page, [this] { BrowseTemplateFile(); });
    QObject::connect(open, &QPushButton::clicked, page, [this] { OpenTemplateFile(); });

    // Every change of the text renames the selected template, also text set by the page.
    QObject::connect(m_menuText, &QLineEdit::textChanged, page, [this](const QString& text) {
        const int index = Selected();
        // Text that the page fills in from an entry is not an edit. Text typed with no template
        // selected belongs to no entry and is not stored.
        if (m_showing || index < 0)
            return;
        Settings->templates[static_cast<size_t>(index)].menuText = text;
        m_list->item(index)->setText(text);
        MarkChanged();
    });
    QObject::connect(m_list, &QListWidget::currentRowChanged, page, [this](int index) { ShowTemplate(index); });
}

// The copy is taken before any edit, because every later change goes directly into Settings.
void COptionPageTemplate::Load()
{
    m_kept = Settings->templates;
    m_list->clear();
    for (const TemplateItem& item : Settings->templates)
        m_list->addItem(item.menuText);
    m_list->setCurrentRow(m_list->count() > 0 ? 0 : -1);
    // Selecting row 0 normally shows it through currentRowChanged already; this call covers the
    // case where the signal does not fire. With no templates it returns early, which is why
    // UpdateButtons follows separately.
    ShowTemplate(0);
    UpdateButtons();
}

int COptionPageTemplate::Selected() const
{
    // Callers take a negative result as no selection and use any other as an index into both the
    // list and the vector.
    return ListRows::Selected(m_list, Settings->templates.size());
}

void COptionPageTemplate::ShowTemplate(int index)
{
    // Also catches the -1 that currentRowChanged sends when no row is current.
    if (index < 0 || index >= static_cast<int>(Settings->templates.size()))
        return;
    const TemplateItem& item = Settings->templates[static_cast<size_t>(index)];
    // Without the flag, setText would come back through textChanged and mark the page changed
    // after a mere click in the list.
    m_showing = true;
    m_menuText->setText(item.menuText);
    ShowFile(item.templateFile);
    m_showing = false;
    UpdateButtons();
}

void COptionPageTemplate::UpdateButtons()
{
    ListRows::UpdateUpDown(m_up, m_down, Settings->templates.size(), Selected());
}

bool COptionPageTemplate::BrowseTemplateFile()
{
    const QString path = PageInteraction::ChooseFile(Widget(), PageInteraction::FileMode::Open,
                                                     QDir(AppFolder).filePath(QStringLiteral("Templates")),
                                                     QStringLiteral("All Files (*)"));
    if (path.isEmpty())
        return false;
    // An absolute path keeps the stored name independent of the working directory.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    ShowFile(absolute);
    // With no selection the file is still shown and kept for Open, but no template takes it.
    if (const int index = Selected(); index >= 0) {
        Settings->templates[static_cast<size_t>(index)].templateFile = absolute;
        MarkChanged();
    }
    return true;
}

void COptionPageTemplate::Add()
{
    const QString name = QStringLiteral("New Template");
    // The entry must exist before its row is selected, because selecting runs ShowTemplate, which
    // refuses an index past the vector. With three templates the new one is entry 3, and the size
    // is already 4 when row 3 is selected.
    Settings->templates.push_back({name, QString()});
    m_list->addItem(name);
    m_list->setCurrentRow(m_list->count() - 1);
    m_menuText->setText(name);
    MarkChanged();
    // Cancelling the file dialog keeps the new template, with its default name and no file.
    if (BrowseTemplateFile()) {
        // BrowseTemplateFile has just set m_filePath. Setting the text here runs the textChanged
        // handler, which renames the entry and its row.
        m_menuText->setText(ShownBaseName(m_filePath));
        UpdateButtons();
    }
}

void COptionPageTemplate::Remove()
{
    const int index = Selected();
    if (index < 0)
        return;
    Settings->templates.erase(Settings->templates.begin() + index);
    {
        // Taking the row out moves the current row, and the signal would show a passing selection
        // halfway through the removal.
        const QSignalBlocker block(m_list);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete m_list->takeItem(index);
        // The last row is selected whichever one was removed: removing row 0 of three leaves row 1
        // current. An emptied list gets -1.
        m_list->setCurrentRow(m_list->count() - 1);
    }
    MarkChanged();
    // The blocked signal did not refresh the fields, so that is done by hand. ShowTemplate refuses
    // an empty list, hence the separate branch, which also drops the path so that Open has nothing
    // left to open.
    if (m_list->count() > 0) {
        ShowTemplate(m_list->count() - 1);
    } else {
        m_showing = true;
        m_menuText->clear();
        ShowFile(QString());
        m_showing = false;
    }
    UpdateButtons();
}

void COptionPageTemplate::Move(int step)
{
    // A refused move must not mark the page changed.
    if (!ListRows::Move(Settings->templates, m_list, step))
        return;
    MarkChanged();
    UpdateButtons();
}

void COptionPageTemplate::Cancel()
{
    Settings->templates = m_kept;
}

void COptionPageTemplate::OpenTemplateFile()
{
    // Opened as any file: text or hex as its language, extension and size decide.
    if (!m_filePath.isEmpty())
        Services::Frame().OpenFile(m_filePath, CmdLinePos{});
}

void COptionPageTemplate::ShowFile(const QString& path)
{
    // A name that is not UTF-8 shows its stray bytes as \xHH; the field's text is never read back as the name.
    m_filePath = path;
    m_file->setText(ShownFileName(path));
}
