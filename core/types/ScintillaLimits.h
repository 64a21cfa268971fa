// The numbers Scintilla has room for: whatever a file, a setting or a script names must lie inside them.
#pragma once

namespace ScintillaLimits {

// Styles, indicators and markers are numbered from 0 up to these.
inline constexpr int LastStyle = 255;
inline constexpr int LastIndicator = 35;
inline constexpr int LastMarker = 31;

// Alpha runs from 0 (transparent) to 255 (opaque); 256 draws without alpha.
inline constexpr int OpaqueAlpha = 255;
inline constexpr int NoAlpha = 256;

} // namespace ScintillaLimits
