// Scintilla's basic regular-expression syntax, as a search asks for it without the POSIX flag: "\(" and "\)"
// make a group and "(" and ")" are themselves. The program's matcher reads the POSIX form, where it is the
// other way round.
#pragma once

#include <QByteArray>

namespace BasicRegexSyntax {

// The pattern in the matcher's POSIX form: outside a bracket class, escaped parentheses lose their backslash
// and bare ones gain one; everything else is kept as it is.
QByteArray ToPosix(const QByteArray& basic);

} // namespace BasicRegexSyntax
