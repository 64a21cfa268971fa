// file:// addresses that carry a name's own bytes. QUrl encodes a name as UTF-8, which turns the bytes of a
// name that is not UTF-8 (carried as escapes, see FileNameBytes) into U+FFFD, so a program given the
// address, or a file manager reading it from the clipboard, would look for another file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// "file://" and the path's bytes, percent-encoded ("/" kept).
QByteArray LocalFileUrl(const QString& path);
// The same address as a QUrl, the bytes left percent-encoded as they are.
QUrl LocalFileAddress(const QString& path);
// The path of a file:// address (no host, or "localhost"), its bytes as they were; empty for any other
// address.
QString LocalFileOfUrl(const QByteArray& url);
