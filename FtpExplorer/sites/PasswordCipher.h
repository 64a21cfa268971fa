// The enciphered password text of older configuration files (DES in 64-bit cipher feedback under a
// key text, as Base64). Read only to move such passwords into the desktop's secret store.
#pragma once

#include <QByteArray>
#include <QString>

QString EncryptPassword(const QString& keyText, const QString& password);
QString DecryptPassword(const QString& keyText, const QString& stored);

// RFC 4648 Base64 with padding; decoding stops at the end, the first "=" or the first other character.
QString Base64Encode(const QByteArray& bytes);
QByteArray Base64Decode(const QString& text);
bool IsBase64Char(QChar c);
