// The bytes behind the hex view: a file read in place (never mapped), edits kept in a piece table, undo and redo,
// search and a streamed atomic save. Offsets and lengths are 64-bit; no edit copies the file.
#pragma once

#include "platform/hexview/HexError.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace Platform {

class HexDocument {
public:
    HexDocument();
    ~HexDocument();
    HexDocument(const HexDocument&) = delete;
    HexDocument& operator=(const HexDocument&) = delete;

    // Opens a regular file (a symlink to one is followed); anything else is refused without blocking.
    // Writable asks for write access too: without it the open fails and can be retried read-only.
    bool Open(const QString& path, bool writable);
    // An unnamed document over the given bytes (for tests and new data).
    void SetBytes(const QByteArray& bytes);
    void Reset();

    QString Path() const { return m_path; }
    bool IsReadOnly() const { return m_readOnly; }
    bool IsModified() const;
    quint64 Length() const;

    // Copies up to `length` bytes at `offset` into `out`; returns the number copied. Bytes that another
    // program cut off the file are not copied: the read stops short with the Truncated error.
    quint64 Read(quint64 offset, char* out, quint64 length) const;
    QByteArray Read(quint64 offset, quint64 length) const;

    // Each edit is one undo step. Offsets past the end are refused.
    bool Insert(quint64 offset, const QByteArray& bytes);
    bool Overwrite(quint64 offset, const QByteArray& bytes); // grows the data when it runs past the end
    bool Erase(quint64 offset, quint64 length);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    bool Undo();
    bool Redo();
    // The range the last undo or redo changed, for the caret.
    quint64 LastChangeOffset() const { return m_lastChangeOffset; }
    quint64 LastChangeLength() const { return m_lastChangeLength; }

    // Searches for the pattern lying wholly inside [min(from, limit), max(from, limit)): the first
    // match forwards, the last backwards. Case folding is ASCII. The progress callback gets the
    // offset reached now and then and returns true to cancel. Safe beside readers on other threads.
    // A match not found leaves LastError None; a file cut short by another program gives Truncated.
    using Progress = std::function<bool(quint64 offset)>;
    bool Find(const QByteArray& pattern, quint64 from, quint64 limit, bool backward, bool matchCase,
              quint64& found, const Progress& progress = {}) const;

    // Streams the data through a temporary file and an atomic rename; the old file is kept on failure.
    // The document is then unmodified; undo still works. A file cut short by another program fails the
    // save with Truncated and keeps the edits. With mayReplace, it is asked once the content is written, the
    // moment before the file is replaced: false stops the save, the file left as it is and no error set.
    using MayReplace = std::function<bool()>;
    bool Save(const MayReplace& mayReplace = {});
    bool SaveAs(const QString& path, const MayReplace& mayReplace = {});
    // Streams the content in order to the sink, which returns false to stop; the file is not touched.
    // False when a piece could not be read (LastError says why; readFailed is set) or the sink stopped.
    bool WriteContent(const std::function<bool(const char* data, qint64 size)>& sink, bool& readFailed) const;
    // Records the content as saved, after it was written elsewhere by WriteContent.
    void MarkSaved();

    // Also set by reads and finds, which may run on another thread.
    HexError LastError() const;
    QString LastErrorText() const;

private:
    struct Source;
    struct Piece {
        std::size_t source;
        quint64 offset;
        quint64 length;
    };
    struct Change {
        std::size_t index;
        std::vector<Piece> removed;
        std::vector<Piece> inserted;
        quint64 offset;
        quint64 erased;
        quint64 insertedLength;
    };

    bool Replace(quint64 offset, quint64 eraseLength, const QByteArray& bytes);
    void Replay(std::vector<Change>& from, std::vector<Change>& to, bool undo);
    void Apply(std::size_t index, std::size_t removeCount, const std::vector<Piece>& pieces);
    void RebuildStarts();
    std::size_t PieceAt(quint64 offset) const;
    // The n bytes at skip in the piece, in scratch when they come from the file; null (and the
    // Truncated error) when the file no longer holds them.
    const char* PieceData(const Piece& piece, quint64 skip, quint64 n, std::string& scratch) const;
    quint64 ReadLocked(quint64 offset, char* out, quint64 length) const;
    // Matches that start in [ps, pe) and run past pe, within hi.
    bool FindAcross(const QByteArray& pattern, quint64 ps, quint64 pe, quint64 hi, bool matchCase, bool last,
                    quint64& found, bool& failed) const;
    bool FindForward(const QByteArray& pattern, quint64 lo, quint64 hi, bool matchCase, quint64& found,
                     const Progress& progress) const;
    bool FindBackward(const QByteArray& pattern, quint64 lo, quint64 hi, bool matchCase, quint64& found,
                      const Progress& progress) const;
    bool Fail(HexError error, const QString& text) const;
    void ClearError() const;
    bool FailTruncated() const;
    void StartOver(std::shared_ptr<Source> source);

    mutable std::shared_mutex m_lock;
    QString m_path;
    bool m_readOnly = false;
    std::vector<std::shared_ptr<Source>> m_sources; // [0] is the append-only buffer of typed bytes
    std::vector<Piece> m_pieces;
    std::vector<quint64> m_starts; // offset of each piece, plus the total length last
    std::vector<Change> m_undo;
    std::vector<Change> m_redo;
    std::size_t m_savedDepth = 0;
    bool m_savedReachable = true;
    quint64 m_lastChangeOffset = 0;
    quint64 m_lastChangeLength = 0;
    mutable std::mutex m_errorLock;
    mutable HexError m_error = HexError::None;
    mutable QString m_errorText;
};

} // namespace Platform
