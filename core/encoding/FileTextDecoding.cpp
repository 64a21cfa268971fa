// Reading a file's bytes as text the way a document load reads them.
#include "core/encoding/FileTextDecoding.h"

#include "core/encoding/CharsetDetection.h"
#include "core/encoding/CharsetTable.h"
#include "core/encoding/TextDecoder.h"

#include <algorithm>
#include <optional>

namespace {

std::size_t Size(qsizetype size) { return static_cast<std::size_t>(size); }

} // namespace

QByteArray CharsetAfterFailure(const QByteArray& failed, const char* chunk, std::size_t size, bool lastTry)
{
    QByteArray next = DetectCharset(chunk, size);
    if (lastTry || next.isEmpty() || next == failed)
        next = QByteArrayLiteral("ANSI");
    return next;
}

FileText DecodeFileText(const QByteArray& bytes)
{
    const qsizetype head = std::min(bytes.size(), kLoadChunkSize);
    QByteArray name = DetectCharset(bytes.constData(), Size(head));
    for (int candidates = kDetectedCandidates;; --candidates) {
        FileText result;
        result.charset = name.isEmpty() ? QByteArrayLiteral("ANSI") : name;
        const int bom = CharsetTable::GetBomLength(bytes.constData(), Size(head), result.charset.constData());
        // A set the converter does not know passes the bytes on unchanged.
        std::optional<TextDecoder> decoder(std::in_place, result.charset);
        if (!decoder->IsOpen())
            decoder.emplace(QByteArrayLiteral("UTF-8"));
        else if (candidates > 0)
            decoder->CheckUtf8();
        // Text passed on unchanged is only checked, and shared with the bytes rather than copied.
        const bool converts = decoder->Converts();
        const auto sink = [&result, converts](const char* utf8, std::size_t size) {
            if (converts)
                result.utf8.append(utf8, static_cast<qsizetype>(size));
            return true;
        };
        if (decoder->Feed(bytes.constData() + bom, Size(bytes.size() - bom), sink) && decoder->Finish(sink)) {
            if (!converts)
                result.utf8 = bom == 0 ? bytes : bytes.sliced(bom);
            return result;
        }
        if (candidates == 0)
            return {QByteArrayLiteral("ANSI"), bytes};
        // The chunk a load would have read when the conversion stopped.
        const qsizetype failedAt = std::clamp<qsizetype>(decoder->ErrorOffset() + bom, 0, bytes.size());
        const qsizetype chunk = failedAt / kLoadChunkSize * kLoadChunkSize;
        name = CharsetAfterFailure(result.charset, bytes.constData() + chunk,
                                   Size(std::min(kLoadChunkSize, bytes.size() - chunk)), candidates == 1);
    }
}
