// Texts of the hex control's error codes.
#include "platform/hexview/HexError.h"

namespace Platform {

// Maps each code of the hex control to a sentence for the user. The switch has a case for each
// enumerator and no default, so a compiler that checks enum switches can point out a code added
// without its text. None gives a null string, and so does a number cast to the enum that matches
// no enumerator, which falls through to the last return.
QString HexErrorText(HexError error)
{
    switch (error) {
    case HexError::None: return {};
    case HexError::OpenFailed: return QStringLiteral("The file could not be opened.");
    case HexError::NotAFile: return QStringLiteral("Only regular files can be opened in hex mode.");
    case HexError::ReadOnly: return QStringLiteral("The data is read-only.");
    case HexError::SaveFailed: return QStringLiteral("The file could not be saved.");
    case HexError::NothingToUndo: return QStringLiteral("There is nothing to undo.");
    case HexError::NothingToRedo: return QStringLiteral("There is nothing to redo.");
    case HexError::NoSelection: return QStringLiteral("Nothing is selected.");
    case HexError::ClipboardEmpty: return QStringLiteral("The clipboard holds no data to paste.");
    case HexError::OutOfRange: return QStringLiteral("The offset is outside the data.");
    case HexError::NoFile: return QStringLiteral("The data has no file name yet.");
    case HexError::Truncated: return QStringLiteral("Another program has shortened the file: its lost bytes cannot be read.");
    }
    return {};
}

} // namespace Platform
