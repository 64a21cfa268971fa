// What runs ctags for the current file's tags: the tags panels' runner, installed at start-up.
#pragma once

#include "core/util/BackgroundWork.h"

#include <QString>

class ITagsRefresher {
public:
    virtual ~ITagsRefresher() = default;

    // Runs ctags on one file into the tags file, on the calling (worker) thread; false when it could not
    // run or was cancelled.
    virtual bool WriteTags(const QString& sourcePath, const QString& tagsPath, const CancelToken& cancel) = 0;
};
