// The remote file a document is a cache copy of: the site it came from and its path there.
#pragma once

#include <QString>

struct RemoteCopy {
    QString site;        // the key of the site profile the file was downloaded from
    QString remotePath;  // the file's path on that site
};
