// Project records, ctags options and the project tag run.
#include "panels/Project/ProjectTags.h"

#include "controls/ProgressDlg.h"
#include "controls/filedialogs/FileDialogFilters.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/language/LexerMap.h"
#include "core/services/IMainFrame.h"
#include "core/services/LoadedProject.h"
#include "core/services/Services.h"
#include "core/util/Log.h"
#include "panels/Tags/TagsManager.h"
#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

#include <map>

namespace {

// Holds the loaded project and its file list for the whole program, and runs ctags to write a
// project's tags file. GenerateTags checks that the file may be written, runs ctags under a modal
// dialog and then may post a load. The post parks the project under a ticket, and the Project
// panel trades the ticket for it through TakePostedProject.
ProjectRef& Current()
{
    static ProjectRef project;
    return project;
}

std::shared_ptr<const QStringList>& Files()
{
    // Starts as an empty list rather than null, so callers may dereference it before a project is
    // loaded.
    static std::shared_ptr<const QStringList> files = std::make_shared<QStringList>();
    return files;
}

// Projects of posted loads by ticket: the notification carries a number, never a pointer into a list.
std::map<sptr_t, ProjectRef>& PostedProjects()
{
    static std::map<sptr_t, ProjectRef> posted;
    return posted;
}

} // namespace

void PostProjectLoad(const ProjectRef& project)
{
    static sptr_t lastTicket = 0;
    const sptr_t ticket = ++lastTicket;
    // Stored before the notification goes out, so the ticket is valid even if the panel takes it
    // during the call.
    PostedProjects()[ticket] = project;
    Services::Frame().NotifyPanel(PanelProject, NotifyLoadProject, nullptr, ticket);
}

ProjectRef TakePostedProject(sptr_t ticket)
{
    const auto found = PostedProjects().find(ticket);
    if (found == PostedProjects().end())
        return nullptr;
    ProjectRef project = std::move(found->second);
    // Erasing the entry is what makes a ticket good for one use.
    PostedProjects().erase(found);
    return project;
}

ProjectRef CurrentProject()
{
    return Current();
}

void SetCurrentProject(ProjectRef project)
{
    SetProjectLoaded(project != nullptr);
    LoadedProject::SetFolder(project != nullptr ? project->path : QString());
    // Moved last, because the two calls above still read the project. Null passes through all
    // three and unloads.
    Current() = std::move(project);
}

std::shared_ptr<const QStringList> ProjectFileList()
{
    return Files();
}

void SetProjectFileList(QStringList files)
{
    // Puts a new list in place instead of changing the old one, so a caller still holding the
    // earlier list can go on reading it.
    Files() = std::make_shared<const QStringList>(std::move(files));
}

QString CtagsLanguageName(const QString& lexerName)
{
    static const std::map<QString, QString> names = {
        {"CPP", "C++"}, {"CSharp", "C#"}, {"Bash", "Sh"}, {"Assembly", "Asm"}, {"Batch", "DosBatch"}};
    const auto found = names.find(lexerName);
    // Names that ctags shares with the program pass through unchanged.
    return found != names.end() ? found->second : lexerName;
}

QStringList ProjectCtagsOptions(const QStringList& languages)
{
    QStringList names;
    for (const QString& language : languages) {
        names << CtagsLanguageName(language);
        if (names.back() == QLatin1String("C++"))
            names << QStringLiteral("C");
    }
    QStringList options;
    // Without languages only "-R" is passed, and ctags then uses its own choice of languages.
    if (!names.isEmpty())
        options << QStringLiteral("--languages=") + names.join(u',');
    return options << QStringLiteral("-R");
}

QString GetFilePatterns(const ProjectInfo& project)
{
    QString patterns;
    for (qsizetype i = 0; i < project.lexers.size(); ++i) {
        const LexerInfo* lexer = FindLexer(project.lexers[i]);
        // A stored language that FindLexer does not know adds no pattern.
        if (lexer == nullptr)
            continue;
        patterns += ExtensionListToPatterns(lexer->GetExtensions());
        if (i + 1 < project.lexers.size())
            patterns += u';';
    }
    return patterns;
}

QString ProjectTagsPath(const ProjectInfo& project)
{
    return QDir(project.path).filePath(QStringLiteral("tags"));
}

bool MayWriteProjectTags(const QString& tagsPath)
{
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it and hide it. It fails when
    // nothing is there yet, and then there is nothing to protect.
    if (::lstat(FileNameToBytes(tagsPath).constData(), &info) != 0)
        return true;
    if (S_ISLNK(info.st_mode)) {
        ShowMessage(MessageError, "The tags file is a symbolic link; it is not written:\n%ls", qUtf16Printable(ShownFileName(tagsPath)));
        return false;
    }
    QFile file(tagsPath);
    QString reason;
    const QByteArray marker(kProjectTagsMarker);
    // Only the start of the file is compared. A file that is shorter, cannot be opened or starts
    // differently leads to the question below.
    if (OpenRegularFile(file, reason) && file.read(marker.size()) == marker)
        return true;
    return ShowMessage(MessageQuestion, "The folder holds a tags file that Quilldex did not write:\n%ls\n\nReplace it?",
                       qUtf16Printable(ShownFileName(tagsPath))) == Platform::IdYes;
}

void GenerateTags(const ProjectRef& project, bool askToLoad, bool reload, QWidget* owner)
{
    const QString tagsPath = ProjectTagsPath(*project);
    // A refusal skips only the run; the decision about loading below is still made.
    if (MayWriteProjectTags(tagsPath)) {
        auto manager = std::make_shared<CTagsManager>(false);
        manager->sourcePath = project->path;
        manager->tagsFilePath = tagsPath;
        manager->extraOptions = ProjectCtagsOptions(project->lexers);
        auto* dialog = new CProgressDlg(CProgressDlg::kSingleBarDialog, owner);
        dialog->SetMarquee(true);
        // The routine shares ownership of the manager, so it does not depend on this method's
        // local variables.
        dialog->SetWorkRoutine([manager](const std::shared_ptr<ProgressOperation>& operation) {
            operation->SetTitle(QStringLiteral("Generating Tag File"));
            // The dialog's Cancel stops ctags; the file keeps what was captured.
            manager->RunCtags([operation] { return operation->IsCancelled(); });
            operation->Finish();
        });
        // Blocks until the dialog ends, so the load is posted only after that.
        dialog->DoModal(owner);
    }
    bool doLoad = reload;
    // The answer replaces the value of reload when both are set.
    if (askToLoad)
        doLoad = ShowMessage(MessageQuestion, "New Project has been created; would you like to load it?") == Platform::IdYes;
    if (doLoad)
        PostProjectLoad(project);
}
