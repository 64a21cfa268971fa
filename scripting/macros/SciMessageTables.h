// The process-wide Scintilla message tables: a name gives its number, a number its parameter kinds.
#pragma once

#include <map>
#include <string>
#include <utility>

// Parameter kinds of a message: 0 none, 1 a single value, 3 a NUL-terminated string.
enum SciParamKind { ParamNone = 0, ParamValue = 1, ParamString = 3 };
using SciParamKinds = std::pair<int, int>;

// Fills both tables once; an entry already present stays, so a second call changes nothing.
// UI thread only, before any lookup that matters (lookups before it find nothing).
void BuildSciMessageTables();

const std::map<std::string, int>& SciMessageNameTable();
const std::map<int, SciParamKinds>& SciParamKindTable();

// The name's number, compared byte for byte; 0 for a name not in the table.
int SciMessageNumber(const std::string& name);
// The (wParam, lParam) kinds of a message; (0, 0) for a number not in the table.
SciParamKinds SciMessageKinds(int message);
