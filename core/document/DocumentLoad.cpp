// Loading a file into a new Scintilla document: detection, conversion, byte-order mark and line ends.
#include "core/document/Document.h"

#include "core/encoding/CharsetTable.h"
#include "core/services/ILoadProgress.h"
#include "core/services/Services.h"
#include "core/textview/HiddenTextView.h"
#include "core/textview/InvisibleTextView.h"
#include "core/encoding/LineEnding.h"
#include "core/util/Log.h"
#include "core/document/ScintillaLoader.h"
#include "core/encoding/TextDecoder.h"
#include "platform/CharsetDetector.h"

#include <QFile>
#include <algorithm>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr qint64 kLoadChunk = 524288;
constexpr qint64 kMaxExtraRoom = 1048576;
constexpr qint64 kProgressThreshold = 10485760;
// Scintilla's positions are 32-bit here: text mode stops well below that.
constexpr qint64 kMaxTextSize = qint64(1) << 30;

QByteArray DetectCharset(const char* bytes, std::size_t size)
{
    chardet_t detector = nullptr;
    if (chardet_create(&detector) != CHARDET_RESULT_OK || detector == nullptr)
        return QByteArray();
    char name[CHARDET_MAX_ENCODING_NAME] = {};
    chardet_handle_data(detector, bytes, size);
    chardet_data_end(detector);
    chardet_get_charset(detector, name, sizeof name);
    chardet_destroy(detector);
    return QByteArray(name);
}

} // namespace

bool CDocument::Load(const QString& charset, bool report)
{
    m_eolMode = EolUnknown;
    if (HiddenTextView == nullptr)
        return false;
    const QString path = GetPathName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (report) {
            ShowMessage(MessageError, "Failed to open the specified file:\n%ls", qUtf16Printable(path));
            return false;
        }
        CreateEditorDocument();
        return true;
    }
    const qint64 size = file.size();
    if (size > kMaxTextSize) {
        if (report)
            ShowMessage(MessageError,
                        "The file is too large to open as text (%lld MiB):\n%ls\nOpen it in hex mode instead.",
                        qint64{size >> 20}, qUtf16Printable(path));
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

    std::vector<char> chunk(static_cast<std::size_t>(kLoadChunk));
    qint64 got = file.read(chunk.data(), kLoadChunk);
    if (got < 0)
        got = 0;

    QByteArray name = charset.toUtf8();
    if (charset.isEmpty())
        name = DetectCharset(chunk.data(), static_cast<std::size_t>(got));
    SetEncoding(QString::fromUtf8(name));
    name = GetEncoding().toUtf8();

    // The file's own mark decides whether a save writes one, so a file comes back as it was.
    const int bomLength = CharsetTable::GetBomLength(chunk.data(), static_cast<std::size_t>(got), name.constData());
    m_bomLength = bomLength;
    m_hasBom = bomLength > 0;

    TextDecoder decoder(name);
    if (!decoder.IsOpen() && report)
        ShowMessage(MessageError, "Failed to open iconv from code page %s to UTF8!", name.constData());
    TextDecoder raw(QByteArrayLiteral("UTF-8"));
    TextDecoder& pipeline = decoder.IsOpen() ? decoder : raw;

    ScintillaLoader loader(reinterpret_cast<void*>(HiddenTextView->SendEditor(
        Sci::SCI_CREATELOADER, static_cast<uptr_t>(size + std::min(size / 6, kMaxExtraRoom)))));
    if (!loader.IsValid()) {
        if (report) {
            ShowMessage(MessageInformation, "Cannot allocate enough memory to open the file!");
            return false;
        }
        CreateEditorDocument();
        return true;
    }

    int eolMode = EolUnknown;
    bool outOfMemory = false;
    const auto append = [&](const char* text, std::size_t length) {
        if (eolMode == EolUnknown)
            eolMode = DetectEolMode(text, length);
        if (loader.AddData(text, length))
            return true;
        outOfMemory = true;
        return false;
    };
    bool ok = pipeline.Feed(chunk.data() + bomLength, static_cast<std::size_t>(got - bomLength), append);
    while (ok && (got = file.read(chunk.data(), kLoadChunk)) > 0) {
        ok = pipeline.Feed(chunk.data(), static_cast<std::size_t>(got), append);
        if (progress)
            Services::LoadProgress().Step();
    }
    ok = ok && got >= 0 && pipeline.Finish(append);
    if (!ok) {
        if (outOfMemory) {
            if (report)
                ShowMessage(MessageInformation, "Cannot allocate enough memory to open the file!");
        } else if (got < 0) {
            if (report)
                ShowMessage(MessageError, "Failed to read the file:\n%ls\n%ls", qUtf16Printable(path),
                            qUtf16Printable(file.errorString()));
        } else {
            LogA(2, "Error occurred while converting data from %s to UTF8!", name.constData());
            if (report)
                ShowMessage(MessageError,
                            "Failed to open the file with character set: %s!\n"
                            "Will open it with the auto-detected character set now.",
                            name.constData());
        }
        return false;
    }

    const auto document = reinterpret_cast<sptr_t>(loader.ConvertToDocument());
    HiddenTextView->SendEditor(Sci::SCI_SETDOCPOINTER, 0, document);
    HiddenTextView->SendEditor(Sci::SCI_RELEASEDOCUMENT, 0, document);
    SetEditorDocument(document);
    HiddenTextView->SendEditor(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
    HiddenTextView->SendEditor(Sci::SCI_SETUNDOCOLLECTION, 0);
    HiddenTextView->SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    m_converted = pipeline.Converts();
    m_eolMode = eolMode;
    HiddenTextView->SendEditor(Sci::SCI_SETEOLMODE, static_cast<uptr_t>(eolMode));
    return true;
}

bool CDocument::LoadWithFallbacks(const QString& charset)
{
    if (!charset.isEmpty() && Load(charset, true))
        return true;
    if (Load(QString(), true))
        return true;
    return Load(QStringLiteral("ANSI"), true);
}
