// What the XML parser is given, and how deep it would nest it. The parser recurses once per level of
// elements, so a text nested deeper than any data file is refused before it is parsed.
#pragma once

#include <QByteArray>

namespace Xml {

// The text for the parser: CR LF and lone CR become LF, as an XML processor reads them; the text ends at
// the first NUL, where the parser stops; and a UTF-8 lead byte without its continuation bytes becomes
// U+FFFD, since the parser steps over a lead byte's full length and would take a "<" or a quote after
// it for part of the character.
QByteArray ParserInput(const QByteArray& bytes);

// The deepest level of elements (the root is level 1) that the parser reaches in a text made by
// ParserInput. The text is read by the parser's own readers of names, blanks, attributes, text, comments
// and the other nodes, with only its recursion replaced by a stack, so every byte counts as it does for the
// parser. Where the parser would stop with an error, the count stops too; it also stops once it passes
// stopAbove.
int ParserNestingDepth(const QByteArray& text, int stopAbove);

} // namespace Xml
