// Text at the XML boundary: UTF-16 to the library's UTF-8 and back, and the escaping that keeps written files ASCII.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace Xml {

// UTF-16 to UTF-8. A lone surrogate is kept as its own three-byte sequence, so it survives a round trip.
std::string ToUtf8(QStringView text);

// UTF-8 to UTF-16. Also takes the three-byte surrogate sequences the parser makes of a reference such as
// "&#xD83D;": two of them in a row join into one character. An invalid byte becomes U+FFFD.
QString FromUtf8(std::string_view bytes);

// An attribute value or text for the file: "&", "<", ">", double quote and apostrophe as named entities, and
// every character below 32 or from 127 up as "&#x%04X;" (a character outside the basic plane as one
// reference of its code point). Every "&" is escaped, so a value that literally holds "&#x41;" reads back
// as typed. What XML 1.0 forbids even as a reference (control characters other than tab, line feed and
// carriage return, lone surrogates, U+FFFE and U+FFFF) is left out, so the file always parses.
std::string EscapeValue(std::string_view utf8);

// True when the bytes come back unchanged from a value written with EscapeValue: UTF-8 without
// surrogates, of characters XML allows.
bool KeepsBytes(std::string_view bytes);

// Only the non-ASCII part of the escaping, for comments and other raw markup; forbidden characters left out.
std::string EscapeNonAscii(std::string_view utf8);

} // namespace Xml
