// A caret position asked for by a start or an open request.
#pragma once

// A requested caret position, both 1-based; -1 means none was given.
struct CmdLinePos {
    int line = -1;
    int column = -1;
    bool operator==(const CmdLinePos&) const = default;
};
