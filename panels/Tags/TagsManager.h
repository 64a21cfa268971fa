// Tags made by ctags: running it on a file or a folder tree through the process runner, reading the tags
// file back, the completion words and the typedef names of anonymous types, and Go to Definition.
#pragma once

#include "core/util/BackgroundWork.h"
#include "panels/Tags/TagIndex.h"
#include "panels/Process/ProcessRunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The first line of every project tags file the program writes; a tags file without it is someone else's.
constexpr char kProjectTagsMarker[] = "!_QUILLDEX_PROJECT_TAGS\t1\t//\n";

// What one load produces, built off the UI thread and swapped in on it whole.
struct TagSnapshot {
    std::shared_ptr<const TagIndex> index = std::make_shared<TagIndex>();
    std::map<QByteArray, QByteArray> typeRefs; // "struct:__anon..." -> the typedef name
    bool opened = false;                       // the tags file could be read
};

class CTagsManager {
public:
    explicit CTagsManager(bool isDocumentTags);

    QString sourcePath;     // the file or folder ctags reads
    QString shownPath;      // when sourcePath is a copy of a document's text: the document's file, named by the tags
    QString ctagsPath;      // ctags-universal, as found on the search path
    QString tagsFilePath;   // where ctags's output goes and is read back from
    QStringList extraOptions; // arguments placed just before the source; empty for one file
    bool isDocumentTags;
    // Keep every tag's details in memory (the Function List reads them all at every rebuild); else they are
    // read back from the tags file when asked. The document's manager keeps them: one file's tags are few.
    bool keepDetails;

    // The ctags options file the program offers for editing ("bin/ctags.ini" in the program folder).
    static QString OptionsFilePath();
    // The same, made from the shipped copy first when it is missing (the Function List's "Settings").
    static QString EditableOptionsFile();
    // ctags's arguments: no options of the user's or of the source tree, then the options file when it
    // exists, the fields the reader needs, the output on standard output, the extra options, the source.
    static QStringList CtagsArguments(const QString& optionsFile, const QStringList& extraOptions,
                                      const QString& sourcePath);
    // A folder of this process only (mode 0700), removed at exit: the active document's tags file lives there.
    static QString PrivateTagsFolder();

    // Runs ctags once on the calling thread into tagsFilePath; false when it could not run.
    bool RunCtags(const CancelToken& cancel = CancelToken());
    bool RunCtags(const std::function<bool()>& isCancelled);
    // Reads the tags file into a snapshot (any thread). The status callback gets every hundredth name.
    TagSnapshot ReadTags(const std::function<bool()>& isCancelled = {},
                         const std::function<void(const QString&)>& status = {}) const;
    // RunCtags with the snapshot read from ctags's output while it runs (any thread); nullopt when the
    // run failed or was stopped.
    std::optional<TagSnapshot> RunAndReadTags(const std::function<bool()>& isCancelled = {}) const;
    // Swaps a snapshot in (UI thread): the tag list, the typeref map, and the tags and words the call tips
    // and the completion read (the document's or the project's, side by side).
    void Apply(TagSnapshot snapshot);
    // ReadTags and Apply.
    void LoadTags();
    // RunCtags and ReadTags on a worker while the UI thread waits in an event loop, then Apply. A later
    // request (a wait, a background run or Clear, also one made during this wait) supersedes this one:
    // its run is stopped, nothing of it is applied, and the result is false, as for a failed run.
    bool RunAndWait();
    // RunCtags and ReadTags on a worker, Apply posted to the UI thread; never waits. It supersedes a
    // request still going, so only the latest request's tags arrive.
    void RunInBackground();
    // No tags (a document without a file): supersedes a request still going and applies an empty list.
    void Clear();

    // The tags of the last load; the shared index stays valid while a later load replaces it.
    const TagIndex& Tags() const { return *m_index; }
    std::shared_ptr<const TagIndex> SharedTags() const { return m_index; }
    // The details held for every tag of the last load (the document's manager), else an empty list.
    std::shared_ptr<const std::vector<TagInfo>> SharedDetails() const;
    // The details of the tag at an index of Tags(); false when they cannot be read back.
    bool GetTagInfo(std::size_t index, TagInfo& info) const;

    // The tags named exactly the word; one opens at its line, several are offered in a menu at the caret.
    void GoToDefinition(const QString& word);

private:
    std::shared_ptr<const TagIndex> m_index;
    // Stops the request still going and returns the token of a new one.
    CancelToken Supersede();
    // RunCtags, each piece of ctags's output also given to the callback as it comes.
    bool RunCtags(const std::function<bool()>& isCancelled,
                  const std::function<void(const QByteArray& bytes)>& onOutput) const;
    // What the tags file holds before ctags's output: the project marker for a project's tags.
    QByteArray OutputHeader() const;

    CancelToken m_request;
};

// The two managers of the run: the active document's and the loaded project's.
CTagsManager& DocumentTagsManager();
CTagsManager& ProjectTagsManager();
// The typedef name that refers to an anonymous type ("struct:__anon1" -> "Point"), of the last load.
QByteArray TypeRefName(const QByteArray& typeRef);
// Whether a project is loaded: Go to Definition and the call tips then use the project's tags.
bool IsProjectLoaded();
void SetProjectLoaded(bool loaded);
