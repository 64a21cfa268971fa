// File names as the system stores them, bytes, carried in a QString: bytes that are not UTF-8 become lone
// surrogates U+DC80 to U+DCFF (as Python's "surrogateescape"), so every name survives the round trip.
#pragma once

#include <QByteArray>
#include <QString>

// The name's bytes as text: UTF-8 decoded, every other byte escaped.
QString FileNameFromBytes(const QByteArray& bytes);
// The bytes a name stands for: the escaped bytes as they were, the rest in UTF-8.
QByteArray FileNameToBytes(const QString& name);
// The name for showing on one line, as it truly reads: escaped bytes as "\xHH", line breaks and tabs as
// "\r", "\n" and "\t", other control characters and those that reorder text (such as the right-to-left
// override) as "\uHHHH".
QString ShownFileName(const QString& name);
// The file's name without its folder and last suffix, as ShownFileName shows it: the text of a menu item
// or a title made from a file (a template, a tool, a browser), which keeps the stray bytes readable.
QString ShownBaseName(const QString& path);
// The name a shown form stands for, as typed back by the user: "\xHH" from 80 to FF is the byte again,
// "\r", "\n", "\t" and "\uHHHH" the character; every other backslash is itself. A name that holds
// those very characters reads the same shown (ShownFileName does not escape the backslash): a caller that
// can look on disk prefers the name as typed when it exists.
QString FileNameFromShown(const QString& shown);
// The name's bytes cut to at most that many, never inside a UTF-8 sequence.
QByteArray CutFileNameBytes(const QByteArray& name, qsizetype bytes);
// The stem and the suffix ("report" and ".html"), the stem cut where needed so that the whole fits the
// longest name file systems take (255 bytes).
QString FittingFileName(const QString& stem, const QString& suffix);
