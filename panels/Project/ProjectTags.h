// Projects: the loaded project, the files of its folder, its ctags options and file patterns, and the tag run
// that writes its tags file.
#pragma once

#include "core/settings/SettingsExplorer.h"
#include "core/types/ScintillaNotification.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// Projects are handed around as shared copies: a running tag run, a posted load and the loaded project stay
// valid while the settings' list changes.
using ProjectRef = std::shared_ptr<const ProjectInfo>;

// The loaded project, or null. Setting it also tells the tags managers whether a project is loaded.
ProjectRef CurrentProject();
void SetCurrentProject(ProjectRef project);
// Every file below the loaded project's folder.
std::shared_ptr<const QStringList> ProjectFileList();
void SetProjectFileList(QStringList files);

// The ctags language name of a language of the program ("CPP" -> "C++").
QString CtagsLanguageName(const QString& lexerName);
// ctags's options for the project's languages: "--languages=C++,C,Java" (C++ brings C along) and "-R".
QStringList ProjectCtagsOptions(const QStringList& languages);
// The wildcards of the files of the project's languages that the program knows, ";"-separated.
QString GetFilePatterns(const ProjectInfo& project);

// The project's tags file, "tags" in its folder.
QString ProjectTagsPath(const ProjectInfo& project);
// Whether the tags file may be written: never through a symbolic link (the user is told), and a tags file
// the program did not write only when the user agrees.
bool MayWriteProjectTags(const QString& tagsPath);

// Runs ctags over the project under a progress dialog. Then, when askToLoad, asks whether to load it, and
// when reload, loads it without asking; a load is posted to the Project panel (PostProjectLoad).
void GenerateTags(const ProjectRef& project, bool askToLoad, bool reload, QWidget* owner);

// Posts notification 50010 to the Project panel; its word is a ticket for TakePostedProject. Nothing is
// delivered when the panel does not exist.
void PostProjectLoad(const ProjectRef& project);
// The project of a posted load, handed out once; null for a ticket unknown or already taken.
ProjectRef TakePostedProject(sptr_t ticket);
