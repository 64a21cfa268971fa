// The nine permission letters of a file.
#include "core/util/FilePermissionText.h"

#include <utility>

// Builds the text by walking a fixed table of owner, group and other bits, each giving its letter
// or a dash.
QString PermissionText(QFileDevice::Permissions permissions)
{
    const std::pair<QFileDevice::Permission, char> bits[] = {
        {QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
        {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
        {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'}};
    QString text;
    // Owner read and write plus group read give "rw-r-----"; the ReadUser, WriteUser and ExeUser
    // flags play no part.
    for (const auto& [bit, letter] : bits)
        text += permissions.testFlag(bit) ? QChar::fromLatin1(letter) : u'-';
    return text;
}
