// What the file system holds at a name, asked with the name's own bytes (see FileNameBytes): QFileInfo
// would ask about another name when those bytes are not UTF-8.
#pragma once

#include <QDateTime>
#include <QFileDevice>
#include <QString>

// True when something is there (a broken link counts).
bool PathExists(const QString& path);
// True when the name leads to a folder, through links.
bool IsFolderPath(const QString& path);
// True when the name leads to a file, through links, that this user may run.
bool IsProgramPath(const QString& path);

// What a properties sheet shows of an entry; a link is described by what it leads to, besides its target.
struct PathDetails {
    bool exists = false;  // a broken link counts
    bool isLink = false;
    bool isFolder = false;
    bool isFile = false;  // a regular file
    qint64 size = 0;
    QFileDevice::Permissions permissions;  // the owner, group and other bits
    QString owner;
    QString group;
    QString linkTarget;
    QDateTime modified;
    QDateTime accessed;
    QDateTime born;  // invalid where the file system keeps no birth time
};
PathDetails ReadPathDetails(const QString& path);
