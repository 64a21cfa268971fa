// What the document needs to know about its file.
#pragma once

#include <cstdint>

struct FileStatus {
    bool exists = false;
    bool writable = false;
    int64_t modifiedNs = 0;   // modification time, nanoseconds since the epoch
    int64_t size = -1;
    uint64_t fileId = 0;      // device and inode mixed: another file put in place by a rename differs
    // A regular file (or a link to one); a folder, FIFO, socket or device node at the path is not the
    // document's file, whoever put it there.
    bool regular = true;

    // Whether the path holds a file a document can be the document of.
    bool HoldsFile() const { return exists && regular; }
};
