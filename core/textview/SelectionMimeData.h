// The text a view hands to the clipboard, to the X11 primary selection and to a drag, kept as the document's
// bytes and made a QString only when someone reads it: Scintilla hands the primary selection every selection it
// makes, and a selection of megabytes (Select All, a joined line) would be converted at each one. The bytes of
// a UTF-8 document also go as they are under a format of their own, which the program's views read first: a
// NUL or a byte that is not UTF-8 comes back as it went, in this instance and in another.
#pragma once

#include <QByteArray>
#include <QMimeData>

class SelectionMimeData : public QMimeData {
public:
    // bytes are UTF-8 when utf8, otherwise Latin-1 (a single-byte document); other holds the formats the
    // text goes with (a rectangle's marks), taken over without their text.
    SelectionMimeData(QByteArray bytes, bool utf8, const QMimeData& other);

    // The format of a UTF-8 document's own bytes.
    static const QString& BytesFormat();

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray m_bytes;
    bool m_utf8;
};

// Puts some of a document's own text on the clipboard as Copy does: its bytes as they are (NULs and bytes that
// are not UTF-8 included), which the program's text views and hex views take back whole.
void SetClipboardFileText(QByteArray bytes, bool utf8);
