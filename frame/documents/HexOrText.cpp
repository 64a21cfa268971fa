// The hex-or-text decision of an open request.
#include "frame/documents/HexOrText.h"

#include "core/fileaccess/FileAccess.h"

#include <QIODevice>
#include <QStringList>
#include <memory>

namespace {

// Chooses between hex and text view from facts the caller has gathered in a HexDecision. An
// explicit mode settles it first, then the test for unknown binaries, then the size; HeadHoldsNul
// supplies the one fact that needs the file's content.
bool ExtensionExcepted(const QString& suffix, const QString& exceptions)
{
    if (suffix.isEmpty())
        return false;
    for (const QString& entry : exceptions.split(u';', Qt::SkipEmptyParts)) {
        if (entry.trimmed().compare(suffix, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool ShouldOpenInHex(const HexDecision& in)
{
    if (in.mode == OpenAsHex)
        return true;
    if (in.mode != OpenDecide)
        return false;
    // An excepted extension escapes only this test: a "log" file of 60 MiB still opens in hex
    // through the 50 MiB limit below.
    const bool unknownBinary = !in.hasLanguage && in.hexModeForUnknown
        && !ExtensionExcepted(in.suffix, in.hexModeExceptExt) && (!in.suffix.isEmpty() || in.nulInHead);
    if (unknownBinary)
        return true;
    // Widened before multiplying, since 2048 MiB would already overflow an int. A file of exactly
    // the limit stays text.
    const int64_t limit = static_cast<int64_t>(in.hexFileSize) * 1048576;
    return in.hexModeForLarge && in.size > limit;
}

bool HeadHoldsNul(const QString& path)
{
    QString reason;
    const std::unique_ptr<QIODevice> file = FileAccessFor(DocumentLocation::Local(path)).OpenRead(path, reason);
    return file != nullptr && file->read(1024).contains('\0');
}
