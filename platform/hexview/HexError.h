// Error codes of the hex control (1 to 27, as the error box expects) and their texts.
#pragma once

#include <QString>

namespace Platform {

enum class HexError {
    None = 0,
    OpenFailed = 1,
    NotAFile = 2,
    ReadOnly = 3,
    SaveFailed = 4,
    NothingToUndo = 6,
    NothingToRedo = 7,
    NoSelection = 10,
    ClipboardEmpty = 11,
    OutOfRange = 12,
    NoFile = 13,
    Truncated = 14,
};

QString HexErrorText(HexError error);

} // namespace Platform
