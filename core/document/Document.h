// One open file or untitled buffer: path, character set, byte-order mark, line ends, language, states.
#pragma once

#include "core/encoding/LineEnding.h"
#include "core/document/ScintillaDocumentRef.h"
#include "core/fileaccess/DocumentLocation.h"
#include "core/types/ViewState.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class IDocumentObserver;
class IDocumentWatcher;
class IEditorEngine;
class ReadingBreaks;
enum class DocumentChange;
class QIODevice;
struct FileStatus;
class LexerInfo;

enum DocumentState { DocSaved = 1, DocUntitled = 2, DocMissing = 4, DocChanged = 8 };

class CDocument {
public:
    CDocument(int initialState, const QString& path, bool invisible);
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    void SetLexer(LexerInfo* lexer);
    LexerInfo* GetLexer(bool redetect = false);
    LexerInfo* CachedLexer() const { return m_pLexer; }

    void SetState(int state) { m_state = state; }
    int GetState() const { return m_state; }
    bool IsUntitled() const { return m_state == DocUntitled; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_readOnly; }
    // Whether the text shown holds line feeds added for reading (ReadingBreaks.h): then it cannot be
    // edited whatever the file allows, and every save takes them out again. The hex view shows the file.
    bool IsBrokenForReading() const;
    // Where the line feeds added for reading stand in the text shown; null when the text shows the file as
    // it is. Whatever hands the text out maps it back through them (CTextEditView::FileTextRange).
    const ReadingBreaks* ShownReadingBreaks() const { return IsBrokenForReading() ? m_readingBreaks.get() : nullptr; }
    // The text now shown holds these line feeds added for reading, put in by an edit that made a long line.
    void AdoptReadingBreaks(ReadingBreaks breaks);
    // Whether the text views may change the text: not for a read-only file, nor for a text broken for reading.
    bool IsTextReadOnly() const { return m_readOnly || IsBrokenForReading(); }
    // What a command that would change the text of a read-only document says instead, and why. A document
    // without a name of its own (the private text of a panel) is called by the name given.
    QString ReadOnlyNotice(const QString& nameWhenUnnamed = QString()) const;
    // The line-end mode for new lines; a mode other than the present one converts every line end of the
    // text, as one undo action that gives the mode back on Undo.
    void SetEolMode(int mode);
    // The mode the text has again after an Undo or Redo of a conversion: nothing is converted.
    void RestoreEolMode(int mode);
    int GetEolMode() const { return m_eolMode; }
    // A set named here counts as chosen: only a load that detects the set makes it a guess.
    void SetEncoding(const QString& name);
    QString GetEncoding() const { return m_encoding; }
    // True when the text was read in a detected set other than UTF-8: the reading may be wrong.
    bool IsCharsetGuessed() const { return m_charsetGuessed; }
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }
    // Records the file's present status as the one the text was read from or written to.
    void UpdateFileTime();
    void SetPathName(const QString& path);
    // Takes back a name given for a save that wrote nothing: the name, and what was recorded of its file
    // (RecordedFileStatus before the name was given), are as they were.
    void RestorePathName(const QString& path, const FileStatus& recorded);
    // The status of the file the text was last read from or written to; exists false when none is known.
    FileStatus RecordedFileStatus() const;
    int CheckFileOnDisk();
    // Whether a save would replace a write the user has not seen: a change of the file still to be asked
    // about (DocChanged), or another file at the path than the one the text was last read from or written to
    // (written or put in its place since, by size, modification time and identity). Then the document is
    // marked changed on disk with the new file's status recorded, as the outside-change check marks it, so
    // that the check's question is asked about it once. Every save asks it at the last moment before it
    // replaces the file. An untitled document's file is the one the save dialog asked about replacing.
    bool HasUnseenOutsideWrite();
    // Its file is gone, deleted or replaced by the program or by another (and the user kept it open): the
    // document keeps its text and its edits, counts as missing on disk and modified, and its path is only the
    // name it had: it is the document of no file (not found by that path, not reloaded) until it is saved
    // or its file comes back (IsFileBack).
    void DetachFromFile();
    bool IsDetachedFromFile() const { return m_detached; }
    // Saved (under its own name or another), it is the document of that file again.
    void AttachToFile() { m_detached = false; }
    // Whether nothing is at the path now, as far as its file access can tell.
    bool IsPathFree() const;
    // A detached document's file came back: a file is at its path again after the path was seen holding
    // none (nothing, a folder, a FIFO) since it was detached. A file put in its place at once (the program
    // moved another over it) is another file, never its own.
    bool IsFileBack();

    // Loading and saving (DocumentLoad.cpp, DocumentSave.cpp).
    // Loads the file in the character set (empty: detected) into a new Scintilla document of its own;
    // with report every failure is shown, with its reason. Only regular files are read. Bytes that would not
    // come back unchanged on saving fail the load.
    bool Load(const QString& charset, bool report);
    // The frame's load order: the given character set, then detection, then "ANSI" (the bytes as they are);
    // a file that cannot be read fails at once.
    bool LoadWithFallbacks(const QString& charset);
    // Saves in the character set (empty: the document's) through an atomic write, or to a private
    // temporary copy with the extension; 1 on success, 0 when the file was not written.
    int Save(const QString& charset = QString(), bool tempCopy = false, const QString& extension = QString());
    void WriteBom(QIODevice& file, const QByteArray& target);

    // An empty UTF-8 Scintilla document of its own, made by the editor engine.
    void CreateEditorDocument();
    // Lets go of the text: the first text view shows a fresh empty document.
    void ResetEditorDocument();
    intptr_t GetTextLength() const;

    QString GetPathName() const { return m_path; }
    QString GetFileName() const;
    QString GetFileExtension() const;   // with the dot; empty when none
    QString GetFileTitle() const;       // file name without extension
    QString GetDirectory() const;       // path without its last component
    QString GetLineComment() const;
    QString GetBlockCommentOpen() const;
    QString GetBlockCommentClose() const;
    void ResetToUntitled();
    // The character set of a document without a file: the new-document setting's, else UTF-8 without a
    // byte-order mark. A UTF-16 or UTF-32 set writes its mark.
    void UseNewDocumentEncoding();
    int64_t GetFileSize() const;
    QString GetFileTimeText(int kind) const;
    void SaveViewState();
    void RestoreViewState(bool withSelection);
    void SetHexMode(bool hexMode) { m_hexMode = hexMode; }
    bool IsHexMode() const { return m_hexMode; }
    QString GetTempPathName() const { return m_tempPath; }
    void SetTempPathName(const QString& path) { m_tempPath = path; }

    // Those that show the document: its views, tab bar and split views. A watcher is told each change
    // and, when the document goes, told so before any of it is gone. The text views are registered too.
    void AddView(IDocumentWatcher* view);
    void RemoveView(IDocumentWatcher* view);
    const std::vector<IDocumentWatcher*>& Views() const { return m_views; }
    void SetTextView(int index, IDocumentObserver* view);
    IDocumentObserver* GetTextView(int index = 0) const
    {
        return index == 0 || index == 1 ? m_pTextView[index] : nullptr;
    }

    bool IsInvisible() const { return m_invisible; }
    intptr_t EditorDocument() const { return m_sciDoc.Get(); }
    int64_t LastWriteTime() const { return m_lastWriteNs; }

    // Where the file lives; its loads, saves and checks go through the file access it selects.
    DocumentLocation Location() const;
    // A remote location makes the document, at its present path, the local copy of that file: it lives
    // there while it keeps this path. A local location makes it a plain local file again.
    void SetLocation(const DocumentLocation& location);
    // While it lives, a document read from the local path is named as the copy of the remote file in what
    // its read says (the location is set once it has opened).
    class ExpectedCopy {
    public:
        ExpectedCopy(const QString& localPath, const DocumentLocation& location);
        ~ExpectedCopy();
        ExpectedCopy(const ExpectedCopy&) = delete;
        ExpectedCopy& operator=(const ExpectedCopy&) = delete;
    };
    // What the user reads for the document's file (window title, questions, tips): its path, or for a
    // site's copy the file on its site; as ShownFileName shows names.
    QString ShownLocation() const;
    // The tab's name: the file name, and for a site's copy the site's label, so that two sites' files of
    // one name are told apart; a document detached from its file says it is no longer on disk.
    QString ShownTabName() const;
    // The window title's name: ShownLocation, or for a document detached from its file the tab's name: the
    // path it left may name another file now.
    QString ShownTitle() const;

    // Where the first text view stood when the document was last hidden or closed.
    const ViewState& GetViewState() const { return m_viewState; }
    void SetViewState(const ViewState& state) { m_viewState = state; }
    // How the frame shows the document: its split (CSplitView's kind), fold level, wrap and line markers.
    int GetSplitType() const { return m_splitType; }
    void SetSplitType(int splitType) { m_splitType = splitType; }
    int GetFoldLevel() const { return m_foldLevel; }
    void SetFoldLevel(int level) { m_foldLevel = level; }
    bool IsLineWrap() const { return m_lineWrap; }
    void SetLineWrap(bool wrap) { m_lineWrap = wrap; }
    bool IsLineMarkersOn() const { return m_lineMarkersOn; }
    void SetLineMarkersOn(bool on) { m_lineMarkersOn = on; }
    // Bookmarks the text views have set in the document, as they count them.
    int GetBookmarkCount() const { return m_bookmarkCount; }
    void SetBookmarkCount(int count) { m_bookmarkCount = count; }
    // The byte-order mark: whether a save writes one, and the length of the one read or written last.
    bool HasBom() const { return m_hasBom; }
    void SetHasBom(bool hasBom) { m_hasBom = hasBom; }
    int GetBomLength() const { return m_bomLength; }

    // Texts highlighted in every view of the document, each with its indicator (11 to 21).
    const std::map<QString, int>& Highlights() const { return m_highlights; }
    // A text already highlighted keeps its indicator.
    void AddHighlight(const QString& text, int indicator) { m_highlights.emplace(text, indicator); }
    // Forgets the first text with the indicator.
    void RemoveHighlight(int indicator);
    // Forgets every text but those with the indicator (-1: every text).
    void ClearHighlights(int kept = -1);

private:
    // Loads in the character set, or the detected one while candidates are left (0: the named set only);
    // a failure keeps the format of the text shown.
    bool LoadAs(const QByteArray& charset, int candidates, bool report);
    // What a load tells the user: shown once the document is as the user will see it, since while a box is
    // open anything may act on the document (a save writes it, a command closes it).
    struct LoadNotice {
        int kind;
        QString text;
    };
    bool ReadAs(const QByteArray& charset, int candidates, bool report, std::vector<LoadNotice>& notices);
    // Replaces the loaded text by one with its long lines broken for reading, when there is memory for it.
    void BreakForReading(IEditorEngine& engine);
    void Notify(DocumentChange change);
    // The status of the file the text was read from or written to, for the outside-change check.
    void RecordFileStatus(const FileStatus& status);
    // No file status is known: the next check that can examine the file sees it as changed.
    void ForgetFileStatus();
    // The question a save asks when the character set cannot hold what the line holds.
    QString Utf8InsteadQuestion(intptr_t line, const QString& what) const;
    // The new-document settings: line-ending mode and the display name of the character set.
    static int NewDocLineFeed();
    static QString NewDocEncoding();

    ScintillaDocumentRef m_sciDoc;
    std::unique_ptr<ReadingBreaks> m_readingBreaks;   // added to m_sciDoc's text for reading; null: none
    ViewState m_viewState;
    int m_splitType = 0;
    int m_foldLevel = 0;
    bool m_lineMarkersOn = false;
    bool m_lineWrap = false;
    int m_bookmarkCount = 0;
    std::map<QString, int> m_highlights;
    bool m_converted = false;   // the text is converted from its character set on load and save
    bool m_hasBom = false;
    int m_bomLength = 0;
    bool m_hexMode = false;
    const bool m_invisible;
    std::vector<IDocumentWatcher*> m_views;   // not owned
    IDocumentObserver* m_pTextView[2] = {nullptr, nullptr};
    LexerInfo* m_pLexer = nullptr;
    QString m_path;
    QString m_tempPath;
    std::optional<DocumentLocation> m_remote;   // the file the local copy at m_remoteCopyPath stands for
    QString m_remoteCopyPath;
    bool m_ownsTempCopy = false;  // the copy was made by Save and goes with the document
    int64_t m_lastWriteNs = 0;
    int64_t m_lastSize = -1;
    uint64_t m_lastFileId = 0;
    bool m_readOnly = false;
    bool m_detached = false;   // see DetachFromFile
    bool m_pathSeenEmpty = false;  // see IsFileBack
    bool m_modified = false;
    int m_eolMode = EolCrLf;
    bool m_charsetFailed = false;   // the last load failed on bytes its character set does not hold
    bool m_charsetGuessed = false;  // the text was converted from a detected set
    QString m_encoding = QStringLiteral("ANSI");
    int m_state = DocSaved;
};
