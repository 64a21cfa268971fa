// The hex view's data: a file read with pread under a piece table of edits. The file is never mapped,
// so another program shrinking it gives a read error instead of SIGBUS.
#include "platform/hexview/HexDocument.h"

#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"
#include "platform/WriteFileAtomically.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Searched per block so that a long search reports progress and can be cancelled.
constexpr quint64 kFindBlock = quint64(16) << 20;
// Backward searches look for the last match in blocks of this size from the end.
constexpr std::size_t kBackBlock = std::size_t(64) << 10;
// Content reaches the sink in pieces of at most 4 MiB, so saving a huge unedited file needs a
// buffer of that size, not of the file's.
constexpr quint64 kSaveChunk = quint64(4) << 20;

// Bytes of 0x80 and above come back unchanged, whatever the locale, so folding is safe on binary
// data.
unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The pattern must not be empty, since its first byte is read unconditionally; Find turns empty
// patterns away. Exact search goes through memmem, folded search compares byte by byte.
const char* FirstMatch(const char* data, std::size_t size, const QByteArray& pattern, bool matchCase)
{
    const auto m = static_cast<std::size_t>(pattern.size());
    // LastMatch depends on this: after a hit near the end, what remains can be shorter than the
    // pattern.
    if (size < m)
        return nullptr;
    if (matchCase)
        return static_cast<const char*>(memmem(data, size, pattern.constData(), m));
    const auto* text = reinterpret_cast<const unsigned char*>(data);
    const auto* pat = reinterpret_cast<const unsigned char*>(pattern.constData());
    const unsigned char first = FoldAscii(pat[0]);
    for (std::size_t i = 0; i + m <= size; ++i) {
        if (FoldAscii(text[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < m && FoldAscii(text[i + k]) == FoldAscii(pat[k]))
            ++k;
        if (k == m)
            return data + i;
    }
    return nullptr;
}

// Walks back block by block and scans each one forwards, keeping the final hit. With 200000 bytes
// and a 4-byte pattern, the first block starts at 134464; the next covers 68928 to 134464 and
// reads on to 134467.
const char* LastMatch(const char* data, std::size_t size, const QByteArray& pattern, bool matchCase)
{
    const auto m = static_cast<std::size_t>(pattern.size());
    std::size_t end = size;
    while (end > 0) {
        const std::size_t begin = end > kBackBlock ? end - kBackBlock : 0;
        // The block's search region reaches m - 1 bytes past it so that every start in it is tried.
        const std::size_t regionEnd = std::min(size, end + m - 1);
        const char* last = nullptr;
        const char* from = data + begin;
        while (const char* hit = FirstMatch(from, static_cast<std::size_t>(data + regionEnd - from), pattern,
                                            matchCase)) {
            last = hit;
            // Moving on by one byte, not by the pattern's length, finds overlapping matches: "aa"
            // in "aaaa" hits at 0, 1 and 2, and 2 is the answer.
            from = hit + 1;
        }
        if (last)
            return last;
        end = begin;
    }
    return nullptr;
}

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// One backing store that pieces point into by index. The QFile owns the descriptor, so fd stays
// valid as long as the Source lives.
struct HexDocument::Source {
    QFile file;
    int fd = -1; // the file's descriptor; -1 for bytes held in memory
    quint64 size = 0;
    std::string bytes;

    // The n bytes at offset: straight from memory, else read into scratch. Null when the file no longer
    // holds them.
    const char* Span(quint64 offset, quint64 n, std::string& scratch) const
    {
        // This pointer goes into the live buffer, which an append may reallocate. Readers
        // therefore hold m_lock while they use it, and Replace appends under the exclusive lock.
        if (fd < 0)
            return bytes.data() + offset;
        // scratch grows but never shrinks, so a loop can reuse it. The next call with the same
        // scratch overwrites the bytes returned here.
        if (scratch.size() < n)
            scratch.resize(n);
        // pread may deliver less than asked, so the loop continues from done. It takes its own
        // offset and leaves the shared file position alone, which lets several readers use one
        // descriptor.
        for (quint64 done = 0; done < n;) {
            const ssize_t got = ::pread(fd, scratch.data() + done, n - done, off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            // Zero means the file ended before n bytes were read. The caller gets null, never a
            // partly filled buffer.
            if (got <= 0)
                return nullptr;
            done += quint64(got);
        }
        return scratch.data();
    }
};

HexDocument::HexDocument()
{
    // Gives m_starts its one entry, the total 0; Length and the edits read m_starts.back() without
    // checking.
    Reset();
}

HexDocument::~HexDocument() = default;

void HexDocument::Reset()
{
    StartOver(nullptr);
    m_path.clear();
    m_readOnly = false;
    ClearError();
}

// Replaces the whole content and history under the exclusive lock. A 100-byte source gives the
// single piece {1, 0, 100} and the starts {0, 100}; a null source gives no pieces and the starts
// {0}.
void HexDocument::StartOver(std::shared_ptr<Source> source)
{
    std::unique_lock guard(m_lock);
    m_sources.clear();
    // The typed-bytes buffer has to go in first: Replace appends to index 0, and the piece below
    // names the loaded data as index 1.
    m_sources.push_back(std::make_shared<Source>());
    m_pieces.clear();
    if (source) {
        // Taken before the move, which leaves source null.
        const quint64 size = source->size;
        m_sources.push_back(std::move(source));
        // Empty data gets no piece. Zero-length pieces would give two pieces the same start, and
        // PieceAt relies on distinct ones.
        if (size > 0)
            m_pieces.push_back(Piece{1, 0, size});
    }
    m_undo.clear();
    m_redo.clear();
    m_savedDepth = 0;
    m_savedReachable = true;
    m_lastChangeOffset = m_lastChangeLength = 0;
    RebuildStarts();
}

// Returns false so that a caller can report and leave in one statement. The error has its own
// mutex because reads and searches set it while holding m_lock only shared.
bool HexDocument::Fail(HexError error, const QString& text) const
{
    std::lock_guard guard(m_errorLock);
    m_error = error;
    m_errorText = text;
    return false;
}

void HexDocument::ClearError() const
{
    Fail(HexError::None, {});
}

bool HexDocument::FailTruncated() const
{
    return Fail(HexError::Truncated,
                QStringLiteral("Cannot read \"%1\": another program has shortened the file. The edits are kept.")
                    .arg(m_path));
}

HexError HexDocument::LastError() const
{
    std::lock_guard guard(m_errorLock);
    return m_error;
}

QString HexDocument::LastErrorText() const
{
    std::lock_guard guard(m_errorLock);
    return m_errorText;
}

// The new source is complete before StartOver runs, so a failed open leaves the current document
// and its edits in place.
bool HexDocument::Open(const QString& path, bool writable)
{
    auto source = std::make_shared<Source>();
    source->file.setFileName(path);
    QString reason;
    bool notRegular = false;
    if (!OpenRegularFile(source->file, reason, &notRegular)) {
        if (notRegular)
            return Fail(HexError::NotAFile,
                        QStringLiteral("\"%1\" is not a regular file: only regular files open in hex mode.").arg(ShownFileName(path)));
        return Fail(HexError::OpenFailed, QStringLiteral("Cannot open \"%1\": %2").arg(ShownFileName(path), reason));
    }
    // This only asks about permission. The descriptor is used for reading alone; saving writes
    // through WriteFileAtomically.
    if (writable && ::access(FileNameToBytes(path).constData(), W_OK) != 0)
        return Fail(HexError::ReadOnly, QStringLiteral("\"%1\" is not writable: %2").arg(ShownFileName(path), SystemError()));
    source->fd = source->file.handle();
    // The size is fixed here: bytes added to the file later are not seen, and bytes cut off show
    // up as a null Span.
    source->size = quint64(source->file.size());
    StartOver(std::move(source));
    m_path = path;
    m_readOnly = !writable;
    ClearError();
    return true;
}

void HexDocument::SetBytes(const QByteArray& bytes)
{
    auto source = std::make_shared<Source>();
    source->bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    source->size = source->bytes.size();
    StartOver(std::move(source));
    m_path.clear();
    m_readOnly = false;
}

// Compares undo depths, not content. After a save at depth 3, one undo makes the document modified
// and a redo makes it unmodified again.
bool HexDocument::IsModified() const
{
    return !(m_savedReachable && m_undo.size() == m_savedDepth);
}

quint64 HexDocument::Length() const
{
    std::shared_lock guard(m_lock);
    return m_starts.back();
}

// Must follow every change to m_pieces, under the exclusive lock. Lengths 10, 5 and 20 give the
// starts 0, 10, 15 and the total 35.
void HexDocument::RebuildStarts()
{
    m_starts.resize(m_pieces.size() + 1);
    quint64 at = 0;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        m_starts[i] = at;
        at += m_pieces[i].length;
    }
    m_starts.back() = at;
}

// The piece holding the offset, or m_pieces.size() at or past the end. With starts 0, 10, 15 and
// total 35, offset 10 finds 15 as the first greater start and so gives piece 1; offset 35 gives 3.
std::size_t HexDocument::PieceAt(quint64 offset) const
{
    if (offset >= m_starts.back())
        return m_pieces.size();
    const auto last = m_starts.begin() + static_cast<std::ptrdiff_t>(m_pieces.size());
    return static_cast<std::size_t>(std::upper_bound(m_starts.begin(), last, offset) - m_starts.begin()) - 1;
}

const char* HexDocument::PieceData(const Piece& piece, quint64 skip, quint64 n, std::string& scratch) const
{
    const char* data = m_sources[piece.source]->Span(piece.offset + skip, n, scratch);
    if (!data)
        FailTruncated();
    return data;
}

// For callers that already hold m_lock, such as FindAcross inside a search; a std::shared_mutex
// must not be locked twice by one thread.
quint64 HexDocument::ReadLocked(quint64 offset, char* out, quint64 length) const
{
    quint64 copied = 0;
    std::string scratch;
    for (std::size_t i = PieceAt(offset); i < m_pieces.size() && copied < length; ++i) {
        // Nonzero only in the first piece. With lengths 10, 5 and 20, reading 10 bytes at offset 8
        // copies 2, 5 and 3.
        const quint64 skip = offset + copied - m_starts[i];
        const quint64 n = std::min(length - copied, m_pieces[i].length - skip);
        const char* data = PieceData(m_pieces[i], skip, n, scratch);
        if (!data)
            break;
        std::memcpy(out + copied, data, n);
        copied += n;
    }
    return copied;
}

quint64 HexDocument::Read(quint64 offset, char* out, quint64 length) const
{
    std::shared_lock guard(m_lock);
    return ReadLocked(offset, out, length);
}

QByteArray HexDocument::Read(quint64 offset, quint64 length) const
{
    std::shared_lock guard(m_lock);
    const quint64 total = m_starts.back();
    // Clamped by subtraction, so a huge length cannot overflow and simply means "to the end".
    const quint64 n = offset < total ? std::min(length, total - offset) : 0;
    QByteArray bytes(static_cast<qsizetype>(n), Qt::Uninitialized);
    // Cuts the uninitialised array down to what was really read, in case the read stops short.
    bytes.truncate(static_cast<qsizetype>(ReadLocked(offset, bytes.data(), n)));
    return bytes;
}

bool HexDocument::Insert(quint64 offset, const QByteArray& bytes)
{
    return Replace(offset, 0, bytes);
}

bool HexDocument::Overwrite(quint64 offset, const QByteArray& bytes)
{
    const quint64 total = Length();
    // Only bytes that exist are replaced; the rest is growth. Writing 5 bytes at offset 98 of 100
    // covers 2 and makes the length 103.
    const quint64 covered = offset < total ? std::min(quint64(bytes.size()), total - offset) : 0;
    return Replace(offset, covered, bytes);
}

bool HexDocument::Erase(quint64 offset, quint64 length)
{
    return Replace(offset, length, {});
}

// Every edit passes through here. It swaps the run of pieces [first, stop) for a fresh run: the
// head of the first piece, the new bytes, and the tail of the piece after the erased range.
// Inserting 3 bytes at 40 into one 100-byte piece gives pieces of 40, 3 and 60.
bool HexDocument::Replace(quint64 offset, quint64 eraseLength, const QByteArray& bytes)
{
    if (m_readOnly)
        return Fail(HexError::ReadOnly, HexErrorText(HexError::ReadOnly));
    std::unique_lock guard(m_lock);
    const quint64 total = m_starts.back();
    // Inserting exactly at the end is an append and is allowed; erasing there has nothing to
    // remove and is refused.
    if (offset > total || (eraseLength > 0 && offset == total))
        return Fail(HexError::OutOfRange, HexErrorText(HexError::OutOfRange));
    eraseLength = std::min(eraseLength, total - offset);
    // An edit that changes nothing succeeds without an undo step and leaves the redo list alone.
    if (eraseLength == 0 && bytes.isEmpty())
        return true;

    std::string& typed = m_sources[0]->bytes;
    // Built before the append, so its offset is the buffer's old end. The buffer is never trimmed
    // by undo, because recorded changes still point into it.
    const Piece added{0, typed.size(), quint64(bytes.size())};
    typed.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));

    std::vector<Piece> fresh;
    // Drops empty pieces and joins neighbours that are contiguous in one source. Erasing an
    // inserted run thus rejoins {1, 0, 40} and {1, 40, 60} into {1, 0, 100}.
    auto push = [&fresh](const Piece& piece) {
        if (piece.length == 0)
            return;
        if (!fresh.empty()) {
            Piece& back = fresh.back();
            if (back.source == piece.source && back.offset + back.length == piece.offset) {
                back.length += piece.length;
                return;
            }
        }
        fresh.push_back(piece);
    };
    std::size_t first = PieceAt(offset);
    // At a piece boundary the piece before joins in, so that typing extends one piece.
    if (first > 0 && (first == m_pieces.size() || offset == m_starts[first]))
        --first;
    const quint64 end = offset + eraseLength;
    // The piece with the first byte that survives after the erased range; there is none when the
    // edit reaches the end.
    const std::size_t kept = end < total ? PieceAt(end) : m_pieces.size();
    const std::size_t stop = kept < m_pieces.size() ? kept + 1 : m_pieces.size();
    if (first < m_pieces.size() && offset > m_starts[first]) {
        const Piece& p = m_pieces[first];
        push(Piece{p.source, p.offset, std::min(p.length, offset - m_starts[first])});
    }
    push(added);
    if (kept < m_pieces.size()) {
        const Piece& p = m_pieces[kept];
        const quint64 skip = end - m_starts[kept];
        push(Piece{p.source, p.offset + skip, p.length - skip});
    }

    // Copies the old pieces out before Apply overwrites them in m_pieces.
    Change change{first, {m_pieces.begin() + static_cast<std::ptrdiff_t>(first),
                          m_pieces.begin() + static_cast<std::ptrdiff_t>(stop)},
                  fresh, offset, eraseLength, quint64(bytes.size())};
    Apply(first, stop - first, fresh);
    // Tested before the push: a shorter stack means the saved state lies among the redo steps
    // cleared below. After a save at depth 5 and two undos, two new edits reach depth 5 again with
    // different content.
    if (m_undo.size() < m_savedDepth)
        m_savedReachable = false;
    m_undo.push_back(std::move(change));
    m_redo.clear();
    ClearError();
    return true;
}

void HexDocument::Apply(std::size_t index, std::size_t removeCount, const std::vector<Piece>& pieces)
{
    const auto at = m_pieces.begin() + static_cast<std::ptrdiff_t>(index);
    m_pieces.erase(at, at + static_cast<std::ptrdiff_t>(removeCount));
    // The position is computed again because the erase invalidated the earlier iterator.
    m_pieces.insert(m_pieces.begin() + static_cast<std::ptrdiff_t>(index), pieces.begin(), pieces.end());
    RebuildStarts();
}

bool HexDocument::Undo()
{
    if (m_undo.empty())
        return Fail(HexError::NothingToUndo, HexErrorText(HexError::NothingToUndo));
    Replay(m_undo, m_redo, true);
    return true;
}

bool HexDocument::Redo()
{
    if (m_redo.empty())
        return Fail(HexError::NothingToRedo, HexErrorText(HexError::NothingToRedo));
    Replay(m_redo, m_undo, false);
    return true;
}

// Steps are replayed strictly in stack order, so the piece table is again as the change left or
// found it, and its stored index and counts fit.
void HexDocument::Replay(std::vector<Change>& from, std::vector<Change>& to, bool undo)
{
    std::unique_lock guard(m_lock);
    Change change = std::move(from.back());
    from.pop_back();
    const std::vector<Piece>& present = undo ? change.inserted : change.removed;
    Apply(change.index, present.size(), undo ? change.removed : change.inserted);
    m_lastChangeOffset = change.offset;
    // Undoing an overwrite of 2 bytes by 5 reports 2, redoing it 5.
    m_lastChangeLength = undo ? change.erased : change.insertedLength;
    // Has to come last, since present refers to a vector inside change.
    to.push_back(std::move(change));
}

// The shared lock is held for the whole search: edits wait, other readers go on. The progress
// callback runs under it, so it must not call methods that take m_lock, such as Read or Length.
bool HexDocument::Find(const QByteArray& pattern, quint64 from, quint64 limit, bool backward, bool matchCase,
                       quint64& found, const Progress& progress) const
{
    std::shared_lock guard(m_lock);
    // Both ends are clamped to the data, so a limit of the largest quint64 searches to the end.
    const quint64 lo = std::min({from, limit, m_starts.back()});
    const quint64 hi = std::min(std::max(from, limit), m_starts.back());
    ClearError();
    // Also guarantees hi > lo, which FindBackward needs for hi - 1.
    if (pattern.isEmpty() || hi - lo < quint64(pattern.size()))
        return false;
    return backward ? FindBackward(pattern, lo, hi, matchCase, found, progress)
                    : FindForward(pattern, lo, hi, matchCase, found, progress);
}

// Reads a window of up to m - 1 bytes on each side of the piece's end. With a 4-byte pattern and
// pe at 100, the window is 97 to 103, so any match starts at 97, 98 or 99 and crosses 100.
// ReadLocked joins the pieces, however short they are.
bool HexDocument::FindAcross(const QByteArray& pattern, quint64 ps, quint64 pe, quint64 hi, bool matchCase,
                             bool last, quint64& found, bool& failed) const
{
    const auto m = quint64(pattern.size());
    // A single byte cannot cross a boundary.
    if (m < 2)
        return false;
    const quint64 ws = pe - ps > m - 1 ? pe - (m - 1) : ps;
    std::string window(std::min(hi, pe + m - 1) - ws, '\0');
    if (ReadLocked(ws, window.data(), window.size()) != window.size()) {
        // Tells unreadable data from a plain miss, as both return false.
        failed = true;
        return false;
    }
    const char* hit = last ? LastMatch(window.data(), window.size(), pattern, matchCase)
                           : FirstMatch(window.data(), window.size(), pattern, matchCase);
    if (hit)
        found = ws + quint64(hit - window.data());
    return hit != nullptr;
}

bool HexDocument::FindForward(const QByteArray& pattern, quint64 lo, quint64 hi, bool matchCase, quint64& found,
                              const Progress& progress) const
{
    const auto m = quint64(pattern.size());
    std::string scratch;
    bool failed = false;
    for (std::size_t i = PieceAt(lo); i < m_pieces.size() && m_starts[i] < hi; ++i) {
        const quint64 ps = std::max(m_starts[i], lo);
        const quint64 pe = std::min(m_starts[i + 1], hi);
        for (quint64 bs = ps; bs < pe; bs += kFindBlock) {
            const quint64 be = std::min(pe, bs + kFindBlock);
            // Reaching m - 1 bytes past the block, but not past the piece, catches matches that
            // straddle two blocks.
            const quint64 regionEnd = std::min(pe, be + m - 1);
            const char* data = PieceData(m_pieces[i], bs - m_starts[i], regionEnd - bs, scratch);
            if (!data)
                return false;
            if (const char* hit = FirstMatch(data, regionEnd - bs, pattern, matchCase)) {
                found = bs + quint64(hit - data);
                return true;
            }
            // A cancelled search returns false like a miss, with the error still None.
            if (progress && progress(be))
                return false;
        }
        // Matches that start in this piece and run into the next ones.
        if (pe < hi && FindAcross(pattern, ps, pe, hi, matchCase, false, found, failed))
            return true;
        if (failed)
            return false;
    }
    return false;
}

bool HexDocument::FindBackward(const QByteArray& pattern, quint64 lo, quint64 hi, bool matchCase, quint64& found,
                               const Progress& progress) const
{
    const auto m = quint64(pattern.size());
    std::string scratch;
    bool failed = false;
    // No loop condition, as i is unsigned and would wrap below zero; the test at the bottom ends
    // the loop at the first piece or at lo.
    for (std::size_t i = PieceAt(hi - 1);; --i) {
        const quint64 ps = std::max(m_starts[i], lo);
        const quint64 pe = std::min(m_starts[i + 1], hi);
        // Searched before the piece itself: a match crossing pe starts later than any match wholly
        // inside the piece, so it is the one wanted backwards.
        if (pe < hi && FindAcross(pattern, ps, pe, hi, matchCase, true, found, failed))
            return true;
        if (failed)
            return false;
        for (quint64 be = pe; be > ps;) {
            const quint64 bs = be - ps > kFindBlock ? be - kFindBlock : ps;
            const quint64 regionEnd = std::min(pe, be + m - 1);
            const char* data = PieceData(m_pieces[i], bs - m_starts[i], regionEnd - bs, scratch);
            if (!data)
                return false;
            if (const char* hit = LastMatch(data, regionEnd - bs, pattern, matchCase)) {
                found = bs + quint64(hit - data);
                return true;
            }
            if (progress && progress(bs))
                return false;
            be = bs;
        }
        if (i == 0 || m_starts[i] <= lo)
            return false;
    }
}

bool HexDocument::Save(const MayReplace& mayReplace)
{
    if (m_path.isEmpty())
        return Fail(HexError::NoFile, HexErrorText(HexError::NoFile));
    if (m_readOnly)
        return Fail(HexError::ReadOnly, HexErrorText(HexError::ReadOnly));
    return SaveAs(m_path, mayReplace);
}

bool HexDocument::SaveAs(const QString& path, const MayReplace& mayReplace)
{
    bool readFailed = false;
    // The callback returns false for a failed read, a refused write or a refusal by mayReplace;
    // the checks below tell them apart. WriteContent has released m_lock by the time mayReplace
    // runs.
    const AtomicWriteResult result = WriteFileAtomically(path, [this, &readFailed, &mayReplace](AtomicFileOutput& out) {
        return WriteContent([&out](const char* data, qint64 size) { return out.Write(data, size); }, readFailed)
            && (!mayReplace || mayReplace());
    });
    // Checked first so that the Truncated error already set is not replaced by SaveFailed.
    if (readFailed)
        return false;
    if (result.outcome == AtomicWriteResult::Stopped) {
        // With no error left, the caller can tell a stopped save from a failed one.
        ClearError();
        return false;
    }
    if (!result.Ok())
        return Fail(HexError::SaveFailed, QStringLiteral("Cannot write \"%1\": %2").arg(ShownFileName(path), result.reason));
    // The document takes on the new name and becomes editable, even if it was opened read-only.
    m_path = path;
    m_readOnly = false;
    MarkSaved();
    return true;
}

bool HexDocument::WriteContent(const std::function<bool(const char* data, qint64 size)>& sink, bool& readFailed) const
{
    // The pieces keep reading the old file through its open descriptor, which outlives its replacement.
    std::shared_lock guard(m_lock);
    std::string scratch;
    for (const Piece& piece : m_pieces) {
        for (quint64 done = 0; done < piece.length;) {
            const quint64 n = std::min(kSaveChunk, piece.length - done);
            const char* data = PieceData(piece, done, n, scratch);
            // Set on each chunk, so an empty document never assigns it; callers start it at false.
            readFailed = data == nullptr;
            if (readFailed || !sink(data, qint64(n)))
                return false;
            done += n;
        }
    }
    return true;
}

// Keeps the undo history and only moves the saved mark to the current depth, so undoing past a
// save makes the document modified.
void HexDocument::MarkSaved()
{
    m_savedDepth = m_undo.size();
    m_savedReachable = true;
    ClearError();
}

} // namespace Platform
