// Loading a file into a new Scintilla document: detection, conversion, byte-order mark and line ends.
#include "core/document/Document.h"

#include "core/encoding/CharsetDetection.h"
#include "core/encoding/CharsetTable.h"
#include "core/encoding/FileTextDecoding.h"
#include "core/document/EditorEngine.h"
#include "core/document/HeldDocument.h"
#include "core/fileaccess/FileAccess.h"
#include "core/services/ILoadProgress.h"
#include "core/services/Services.h"
#include "core/encoding/LineEnding.h"
#include "core/util/Log.h"
#include "core/document/ReadingBreaks.h"
#include "core/document/ScintillaLoader.h"
#include "core/encoding/TextDecoder.h"
#include "platform/FileNameBytes.h"

#include <Qsci/qsciscintillabase.h>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr qint64 kLoadChunk = kLoadChunkSize;
constexpr qint64 kMaxExtraRoom = 1048576;
constexpr qint64 kProgressThreshold = 10485760;
// Scintilla's positions are 32-bit here: text mode stops well below that.
constexpr qint64 kMaxTextSize = qint64(1) << 30;

// Finds the line-ending mode in the first text that holds a line end, wherever it is in the file.
class EolDetector {
public:
    void Scan(const char* text, std::size_t length)
    {
        if (m_mode != EolUnknown || length == 0)
            return;
        if (m_pendingCr) {
            // A CR that ended the last text was the file's only line end so far.
            m_mode = text[0] == '\n' ? EolCrLf : EolCr;
            return;
        }
        const char* first = FirstLineEnd(text, length);
        if (first == nullptr)
            return;
        if (*first == '\r' && first + 1 == text + length) {
            m_pendingCr = true;
            return;
        }
        m_mode = DetectEolMode(text, length);
    }
    // The mode once the whole text was seen: text without any line end has none of its own and takes the
    // given one.
    int Final(int noLineEnd) const
    {
        if (m_mode != EolUnknown)
            return m_mode;
        return m_pendingCr ? EolCr : noLineEnd;
    }

private:
    static const char* FirstLineEnd(const char* text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i) {
            if (text[i] == '\r' || text[i] == '\n')
                return text + i;
        }
        return nullptr;
    }

    int m_mode = EolUnknown;
    bool m_pendingCr = false;
};

} // namespace

bool CDocument::Load(const QString& charset, bool report)
{
    return LoadAs(charset.toUtf8(), charset.isEmpty() ? kDetectedCandidates : 0, report);
}

bool CDocument::LoadAs(const QByteArray& charset, int candidates, bool report)
{
    // A load that fails leaves the document as the user sees it: its line ends, character set and mark
    // are those of the text still shown.
    const int eolMode = m_eolMode;
    const QString encoding = m_encoding;
    const bool guessed = m_charsetGuessed;
    const bool converted = m_converted;
    const bool hasBom = m_hasBom;
    const int bomLength = m_bomLength;
    std::vector<LoadNotice> notices;
    const bool read = ReadAs(charset, candidates, report, notices);
    if (!read) {
        m_eolMode = eolMode;
        m_encoding = encoding;
        m_charsetGuessed = guessed;
        m_converted = converted;
        m_hasBom = hasBom;
        m_bomLength = bomLength;
    }
    // A document closed while a box is open hears no more about its load.
    const HeldDocument held(this);
    for (const LoadNotice& notice : notices) {
        if (held.Get() == nullptr)
            break;
        ShowMessageText(notice.kind, notice.text);
    }
    return read;
}

namespace {

// The copies being opened, by local path, with the remote file each stands for.
std::vector<std::pair<QString, DocumentLocation>>& ExpectedCopies()
{
    static std::vector<std::pair<QString, DocumentLocation>> copies;
    return copies;
}

// The file as what is said of its read names it: on its site, for a site's copy.
QString ShownReadLocation(const DocumentLocation& location)
{
    if (location.IsLocal())
        for (const auto& [local, remote] : ExpectedCopies())
            if (local == QFileInfo(location.path).absoluteFilePath())
                return ShownFileName(remote.Describe());
    return ShownFileName(location.Describe());
}

} // namespace

CDocument::ExpectedCopy::ExpectedCopy(const QString& localPath, const DocumentLocation& location)
{
    ExpectedCopies().emplace_back(QFileInfo(localPath).absoluteFilePath(), location);
}

CDocument::ExpectedCopy::~ExpectedCopy()
{
    ExpectedCopies().pop_back();
}

bool CDocument::ReadAs(const QByteArray& charset, int candidates, bool report, std::vector<LoadNotice>& notices)
{
    const auto tell = [report, &notices](int kind, const QString& text) {
        if (report)
            notices.push_back({kind, text});
    };
    m_eolMode = EolUnknown;
    m_charsetFailed = false;
    IEditorEngine* engine = IEditorEngine::Current();
    if (engine == nullptr)
        return false;
    const DocumentLocation location = Location();
    const QString& path = location.path;
    // Examined before it is read: a file replaced meanwhile shows as changed afterwards, never the reverse.
    FileStatus readFrom;
    const bool examined = FileAccessFor(location).Stat(path, readFrom) && readFrom.exists;
    QString reason;
    const std::unique_ptr<QIODevice> file = FileAccessFor(location).OpenRead(path, reason);
    if (file == nullptr) {
        LogW(2, "Cannot open %ls: %ls", qUtf16Printable(path), qUtf16Printable(reason));
        if (report) {
            tell(MessageError, QStringLiteral("Failed to open the specified file:\n%1\n%2").arg(ShownReadLocation(location), reason));
            return false;
        }
        CreateEditorDocument();
        return true;
    }
    const qint64 size = file->size();
    if (size > kMaxTextSize) {
        tell(MessageError, QStringLiteral("The file is too large to open as text (%1 MiB):\n%2\nOpen it in hex mode instead.")
                               .arg(size >> 20)
                               .arg(ShownReadLocation(location)));
        return false;
    }

    // A visible document of more than 10 MiB shows its progress in the status bar.
    const bool progress = !IsInvisible() && size > kProgressThreshold;
    if (progress)
        Services::LoadProgress().Show(static_cast<int>(std::min<qint64>(size / kLoadChunk, 0xFFFF)));
    struct HideProgress {
        bool shown;
        ~HideProgress()
        {
            if (shown)
                Services::LoadProgress().Hide();
        }
    } hideProgress{progress};

    // Only the bytes read are looked at: no need to clear the whole chunk for a small file.
    const auto chunk = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(kLoadChunk));
    qint64 got = file->read(chunk.get(), kLoadChunk);
    if (got < 0)
        got = 0;

    QByteArray name = charset;
    if (candidates == kDetectedCandidates)
        name = DetectCharset(chunk.get(), static_cast<std::size_t>(got));
    SetEncoding(QString::fromUtf8(name));
    name = GetEncoding().toUtf8();

    // The file's own mark decides whether a save writes one, so a file comes back as it was.
    const int bomLength = CharsetTable::GetBomLength(chunk.get(), static_cast<std::size_t>(got), name.constData());
    m_bomLength = bomLength;
    m_hasBom = bomLength > 0;

    TextDecoder decoder(name);
    if (candidates > 0)
        decoder.CheckUtf8();
    if (!decoder.IsOpen())
        tell(MessageError, QStringLiteral("Failed to open iconv from code page %1 to UTF8!").arg(QString::fromUtf8(name)));
    TextDecoder raw(QByteArrayLiteral("UTF-8"));
    TextDecoder& pipeline = decoder.IsOpen() ? decoder : raw;

    std::optional<ScintillaLoader> loader;
    loader.emplace(reinterpret_cast<void*>(engine->SendToEngine(
        Sci::SCI_CREATELOADER, static_cast<uintptr_t>(size + std::min(size / 6, kMaxExtraRoom)))));
    if (!loader->IsValid()) {
        if (report) {
            tell(MessageInformation, QStringLiteral("Cannot allocate enough memory to open the file!"));
            return false;
        }
        CreateEditorDocument();
        return true;
    }

    EolDetector eol;
    LongestLine longest;
    bool outOfMemory = false;
    const auto append = [&](const char* text, std::size_t length) {
        eol.Scan(text, length);
        longest.Scan(text, length);
        if (loader->AddData(text, length))
            return true;
        outOfMemory = true;
        return false;
    };
    bool ok = pipeline.Feed(chunk.get() + bomLength, static_cast<std::size_t>(got - bomLength), append);
    while (ok && (got = file->read(chunk.get(), kLoadChunk)) > 0) {
        ok = pipeline.Feed(chunk.get(), static_cast<std::size_t>(got), append);
        if (progress)
            Services::LoadProgress().Step();
    }
    ok = ok && got >= 0 && pipeline.Finish(append);
    if (!ok) {
        if (outOfMemory) {
            tell(MessageInformation, QStringLiteral("Cannot allocate enough memory to open the file!"));
        } else if (got < 0) {
            tell(MessageError, QStringLiteral("Failed to read the file:\n%1\n%2").arg(ShownReadLocation(location), file->errorString()));
        } else {
            LogA(2, "Error occurred while converting data from %s to UTF8!", name.constData());
            if (candidates > 0) {
                // A guess that later bytes contradict: the guess for those bytes, and at last the bytes as
                // they are ("ANSI" never fails).
                const QByteArray next = CharsetAfterFailure(name, chunk.get(), static_cast<std::size_t>(std::max<qint64>(got, 0)),
                                                            candidates == 1);
                file->close();
                loader.reset(); // its memory is needed for the next try
                return ReadAs(next, candidates - 1, report, notices);
            }
            m_charsetFailed = true;
            tell(MessageError, QStringLiteral("Failed to open the file with character set: %1!\n"
                                              "Will open it with the auto-detected character set now.")
                                   .arg(QString::fromUtf8(name)));
        }
        return false;
    }

    m_sciDoc = ScintillaDocumentRef::Adopt(reinterpret_cast<intptr_t>(loader->ConvertToDocument()));
    loader.reset();
    m_readingBreaks.reset();
    // Only a document that is shown gets its long lines broken: nothing lays out the lines of the others.
    if (!IsInvisible() && longest.Longest() > ReadingBreaks::kLongLine)
        BreakForReading(*engine);
    // The engine shows the new document only while its settings are made; a view attaches it later.
    engine->SendToEngine(Sci::SCI_SETDOCPOINTER, 0, m_sciDoc.Get());
    engine->SendToEngine(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
    engine->SendToEngine(Sci::SCI_SETUNDOCOLLECTION, 0);
    engine->SendToEngine(Sci::SCI_EMPTYUNDOBUFFER);
    m_converted = pipeline.Converts();
    m_charsetGuessed = m_converted && candidates > 0;
    // Text without a line end, empty text too, is written as a new document is: its line ends and, when the
    // file is empty and no set was named, its character set.
    m_eolMode = eol.Final(NewDocLineFeed());
    if (size == 0 && candidates == kDetectedCandidates)
        UseNewDocumentEncoding();
    engine->SendToEngine(Sci::SCI_SETEOLMODE, static_cast<uintptr_t>(m_eolMode));
    // Scintilla keeps a document's read-only state with the document: every view of it is read-only.
    engine->SendToEngine(Sci::SCI_SETREADONLY, static_cast<uintptr_t>(m_readingBreaks != nullptr));
    engine->SendToEngine(Sci::SCI_SETDOCPOINTER, 0, 0);
    if (examined)
        RecordFileStatus(readFrom);
    if (m_readingBreaks != nullptr)
        tell(MessageInformation,
             QStringLiteral("%1 has a line of more than %2 bytes, too long for the text view to show or edit "
                            "at the pace of typing.\n\nIts long lines are shown broken into pieces of at most %3 bytes and "
                            "the document is read-only: the file stays exactly as it is, and Save As writes it unchanged.\n\n"
                            "To edit it, switch to View > Hex Mode, which edits the file's bytes in place.")
                 .arg(ShownReadLocation(Location()))
                 .arg(static_cast<qint64>(ReadingBreaks::kLongLine))
                 .arg(static_cast<qint64>(ReadingBreaks::kWidth)));
    return true;
}

void CDocument::BreakForReading(IEditorEngine& engine)
{
    engine.SendToEngine(Sci::SCI_SETDOCPOINTER, 0, m_sciDoc.Get());
    const auto length = static_cast<std::size_t>(engine.SendToEngine(Sci::SCI_GETLENGTH));
    const char* text = reinterpret_cast<const char*>(engine.SendToEngine(Sci::SCI_GETCHARACTERPOINTER));
    ScintillaLoader loader(reinterpret_cast<void*>(
        engine.SendToEngine(Sci::SCI_CREATELOADER, length + length / (ReadingBreaks::kWidth / 2) + 1)));
    ReadingBreaks breaks;
    if (loader.IsValid())
        breaks = ReadingBreaks::Break(text, length, [&loader](const char* piece, std::size_t size) {
            return loader.AddData(piece, size);
        });
    engine.SendToEngine(Sci::SCI_SETDOCPOINTER, 0, 0);
    if (breaks.IsEmpty()) {
        // Without the memory for a second copy the text stays as it is, long lines and all.
        LogW(1, "No memory to break the long lines of %ls for reading", qUtf16Printable(m_path));
        return;
    }
    m_sciDoc = ScintillaDocumentRef::Adopt(reinterpret_cast<intptr_t>(loader.ConvertToDocument()));
    m_readingBreaks = std::make_unique<ReadingBreaks>(std::move(breaks));
}

bool CDocument::LoadWithFallbacks(const QString& charset)
{
    // Another character set helps only bytes that did not fit one; any other failure was shown once. A
    // document closed while a load's box was open is read no more.
    const HeldDocument held(this);
    if (!charset.isEmpty()) {
        if (Load(charset, true))
            return true;
        if (held.Get() == nullptr || !m_charsetFailed)
            return false;
    }
    if (Load(QString(), true))
        return true;
    if (held.Get() == nullptr || !m_charsetFailed)
        return false;
    return Load(QStringLiteral("ANSI"), true);
}
