// Where a document's file lives: a local path now; a site and a remote path once remote files come.
#pragma once

#include <QString>

struct DocumentLocation {
    QString path;   // local: the file's path; remote: the path on the site
    QString site;   // empty for a local file

    static DocumentLocation Local(const QString& path) { return {path, QString()}; }
    bool IsLocal() const { return site.isEmpty(); }
};
