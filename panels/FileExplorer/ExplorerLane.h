// The worker lane of the explorer's folder listings.
#pragma once

#include "core/util/BackgroundWork.h"

// Several threads, so one folder on a hung mount does not hold up the others.
inline const WorkLane& ExplorerLane()
{
    static const WorkLane lane{"explorer", 4};
    return lane;
}
