// The raw content of the Scintilla message tables: names with numbers, numbers with parameter kinds.
#pragma once

#include <cstddef>

namespace SciMessageData {

struct NameEntry {
    const char* name;
    int message;
};

struct KindEntry {
    int message;
    int wParamKind;
    int lParamKind;
};

extern const NameEntry kNames[];
extern const std::size_t kNameCount;
extern const KindEntry kKinds[];
extern const std::size_t kKindCount;

} // namespace SciMessageData
