// Clipboard data whose text is converted when it is read.
#include "core/textview/SelectionMimeData.h"

#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace {

const QString kText = QStringLiteral("text/plain");

} // namespace

const QString& SelectionMimeData::BytesFormat()
{
    return Platform::TextBytesFormat();
}

SelectionMimeData::SelectionMimeData(QByteArray bytes, bool utf8, const QMimeData& other)
    : m_bytes(std::move(bytes)), m_utf8(utf8)
{
    for (const QString& format : other.formats()) {
        // Text is left out because retrieveData() answers text/plain from m_bytes, so a stored
        // copy would never be read.
        if (format != kText)
            setData(format, other.data(format));
    }
}

bool SelectionMimeData::hasFormat(const QString& mimeType) const
{
    // Must agree with formats() and retrieveData(): the bytes format exists only when m_utf8 is
    // set.
    return mimeType == kText || (m_utf8 && mimeType == BytesFormat()) || QMimeData::hasFormat(mimeType);
}

QStringList SelectionMimeData::formats() const
{
    QStringList all = QMimeData::formats();
    if (!all.contains(kText))
        all.prepend(kText);
    if (m_utf8)
        all.append(BytesFormat());
    return all;
}

QVariant SelectionMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (m_utf8 && mimeType == BytesFormat())
        return m_bytes;
    if (mimeType != kText)
        return QMimeData::retrieveData(mimeType, type);
    // Runs again at each read, as nothing is cached; fromUtf8() turns invalid bytes into U+FFFD,
    // so this form can lose data.
    const QString text = m_utf8 ? QString::fromUtf8(m_bytes) : QString::fromLatin1(m_bytes);
    // A caller wanting bytes gets UTF-8 even from a Latin-1 document: E9 leaves as C3 A9.
    if (type.id() == QMetaType::QByteArray)
        return text.toUtf8();
    return text;
}

void SetClipboardFileText(QByteArray bytes, bool utf8)
{
    // The clipboard takes ownership of the new object; the empty QMimeData is read only during
    // construction.
    QGuiApplication::clipboard()->setMimeData(new SelectionMimeData(std::move(bytes), utf8, QMimeData()));
}
