// Saving a document's text in its character set, with its byte-order mark, through an atomic write.
#include "core/document/Document.h"

#include "core/document/HeldDocument.h"

#include "core/encoding/CharsetTable.h"
#include "core/document/DocumentObserver.h"
#include "core/document/ReadingBreaks.h"
#include "core/fileaccess/FileAccess.h"
#include "core/encoding/IconvDescriptor.h"
#include "core/util/Log.h"
#include "core/encoding/TextEncoder.h"
#include "core/encoding/Utf8Char.h"
#include "platform/MessageBox.h"
#include "platform/FileNameBytes.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr intptr_t kSaveRange = 131072;

// A per-user folder (mode 0700) for temporary copies; empty when none can be made.
QString PrivateCopyFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString folder = base + QStringLiteral("/quilldex-copies");
    if (!QDir().mkpath(folder))
        return QString();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// The name the character-set lists show for the set.
QString DisplayNameOf(const QString& charset)
{
    const CharsetTable& table = CharsetTable::Instance();
    const int row = table.IndexFromName(charset.toLatin1().constData());
    return row < 0 ? charset : table.GetDisplayName(static_cast<unsigned>(row));
}

void ShowWriteError(const QString& path, const QString& reason)
{
    ShowMessage(MessageError, "Cannot write file:\n%ls\n%ls", qUtf16Printable(ShownFileName(path)), qUtf16Printable(reason));
}

} // namespace

void CDocument::WriteBom(QIODevice& file, const QByteArray& target)
{
    if (!m_hasBom && m_bomLength <= 0)
        return;
    const QByteArray bom = CharsetTable::BomBytes(target.constData());
    if (bom.isEmpty())
        return;
    file.write(bom);
    m_bomLength = static_cast<int>(bom.size());
}

QString CDocument::Utf8InsteadQuestion(intptr_t line, const QString& what) const
{
    // UTF-8 takes the text as the view shows it: a character the guessed set misread is written as misread.
    const QString guess = m_charsetGuessed
        ? QStringLiteral("The file was read as %1, a guessed character set: characters the guess misread are "
                         "written as misread, and the file changes where they stand.\n")
              .arg(DisplayNameOf(m_encoding))
        : QString();
    return QStringLiteral("Line %1 holds %2.\nThe file was not written.\n\nSaving it as UTF-8 writes the whole text as "
                          "it is shown.\n%3\nSave it as UTF-8 instead?")
        .arg(line)
        .arg(what, guess);
}

int CDocument::Save(const QString& charset, bool tempCopy, const QString& extension)
{
    // The document can be closed while a box of the save is open (a command that reaches the window meanwhile):
    // then nothing is written. What the save works on is looked at after the first box.
    const HeldDocument held(this);
    const QByteArray target = (charset.isEmpty() ? GetEncoding() : charset).toUtf8();
    // The text converts when its character set is not the view's UTF-8, unless it was never converted.
    const bool convert = !IsUtf8Charset(target) && (m_converted || !charset.isEmpty());
    TextEncoder encoder(convert ? target : QByteArrayLiteral("UTF-8"));
    if (!encoder.IsOpen() && m_converted) {
        ShowMessage(MessageError, "Failed to open iconv from code page UTF8 to %s!", target.constData());
        if (held.Get() == nullptr)
            return 0;
    }
    TextEncoder raw(QByteArrayLiteral("UTF-8"));
    TextEncoder& pipeline = encoder.IsOpen() ? encoder : raw;

    IDocumentObserver* view = GetTextView(0);
    if (view == nullptr)
        return 0;
    // The added line feeds are known by their places: a text changed past the view's read-only state (a
    // macro can lift it) may have moved them, and then they cannot be told from the text's own.
    const auto charAt = [view](intptr_t at) {
        const QByteArray byte = view->GetTextRangeA(at, at + 1);
        return byte.isEmpty() ? '\0' : byte.front();
    };
    const ReadingBreaks* breaks = ShownReadingBreaks();
    if (breaks != nullptr && !breaks->StillIn(view->GetLength(), charAt)) {
        ShowMessage(MessageError,
                    "The long lines of %ls were broken for reading and the text has been changed since, so it "
                    "cannot be saved without changing the file.\nThe file was not written.",
                    qUtf16Printable(ShownFileName(m_path)));
        return 0;
    }
    const bool toCopy = tempCopy && !extension.isEmpty();

    // A temporary copy is written in place; the file itself through an atomic write.
    std::unique_ptr<QTemporaryFile> copy;
    std::unique_ptr<IAtomicWrite> save;
    const DocumentLocation location = Location();
    QString path = location.path;
    // A site's file is named with its site: two sites may hold files of the same path.
    QString shownPath = location.Describe();
    if (toCopy) {
        const QString folder = PrivateCopyFolder();
        copy = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/XXXXXX.") + extension);
        copy->setAutoRemove(false);
        if (folder.isEmpty() || !copy->open()) {
            ShowWriteError(folder, copy->errorString());
            return 0;
        }
        path = copy->fileName();
        shownPath = path;
        // Each preview makes a fresh copy; the one before it is no longer shown.
        if (m_ownsTempCopy)
            QFile::remove(m_tempPath);
        SetTempPathName(path);
        m_ownsTempCopy = true;
    } else {
        QString reason;
        save = FileAccessFor(location).OpenWrite(path, reason);
        if (save == nullptr) {
            ShowWriteError(shownPath, reason);
            return 0;
        }
    }
    QIODevice* file = copy != nullptr ? static_cast<QIODevice*>(copy.get()) : &save->Device();

    WriteBom(*file, target);
    // The first failure's reason: cancelling and committing the write replace the device's own text.
    QString failure;
    const auto noteFailure = [file, &failure]() {
        if (failure.isEmpty())
            failure = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file->errorString();
    };
    const auto write = [file, &noteFailure](const char* bytes, std::size_t size) {
        errno = 0;
        if (file->write(bytes, static_cast<qint64>(size)) == static_cast<qint64>(size))
            return true;
        noteFailure();
        return false;
    };
    const intptr_t length = view->GetLength();
    bool ok = copy == nullptr || copy->error() == QFileDevice::NoError;
    for (intptr_t start = 0; ok && start < length; start += kSaveRange) {
        QByteArray range = view->GetTextRangeA(start, std::min(length, start + kSaveRange));
        if (breaks != nullptr)
            range = breaks->Strip(start, range);
        ok = pipeline.Feed(range.constData(), static_cast<std::size_t>(range.size()), write);
    }
    ok = ok && pipeline.Finish(write);

    if (!ok && pipeline.GetError() != TextEncoder::Error::Stopped) {
        // Text the character set cannot hold: nothing is written, the user chooses.
        if (toCopy) {
            file->close();
            QFile::remove(path);
        }
        save.reset(); // an uncommitted write leaves the file as it was
        const intptr_t at = breaks != nullptr ? breaks->BrokenPosition(pipeline.ErrorOffset()) : pipeline.ErrorOffset();
        const intptr_t line = view->LineFromPosition(at);
        const QByteArray tail = view->GetTextRangeA(at, std::min(length, at + 4));
        const int charLength = std::max(1, Utf8CharLength(tail.constData(), static_cast<std::size_t>(tail.size())));
        const QString what = pipeline.GetError() == TextEncoder::Error::Unrepresentable
            ? QStringLiteral("the character \"%1\" (U+%2), which %3 cannot represent")
                  .arg(QString::fromUtf8(tail.left(charLength)))
                  .arg(QString::fromUtf8(tail.left(charLength)).toUcs4().value(0), 4, 16, QLatin1Char('0'))
                  .arg(QString::fromUtf8(target))
            : QStringLiteral("bytes that are not valid text (0x%1)").arg(QString::fromLatin1(tail.left(1).toHex()));
        if (ShowMessageText(MessageQuestion, Utf8InsteadQuestion(line + 1, what), Platform::IdNo) != Platform::IdYes
            || held.Get() == nullptr)
            return 0;
        SetEncoding(QStringLiteral("UTF-8"));
        m_converted = false;
        return Save(QString(), tempCopy, extension);
    }
    if (save != nullptr) {
        if (!ok) {
            noteFailure();
            save.reset(); // the file keeps its old content
        } else if (HasUnseenOutsideWrite()) {
            // Looked at the moment before the file is replaced: another program's write since the text was
            // read or written stays, and the frame asks about it.
            save.reset();
            return 0;
        } else if (!save->Commit(failure))
            ok = false;
    } else {
        errno = 0;
        copy->close();
        if (ok && copy->error() != QFileDevice::NoError) {
            ok = false;
            noteFailure();
        }
    }
    if (!ok) {
        // A commit that waited for a rename of the file has moved the document along: it names the file now.
        ShowWriteError(toCopy ? shownPath : Location().Describe(), failure);
        return 0;
    }

    if (!charset.isEmpty())
        m_converted = true;
    if (!toCopy) {
        SetState(DocSaved);
        UpdateFileTime();
        SetModified(false);
        view->OnSaved();
    }
    return 1;
}
