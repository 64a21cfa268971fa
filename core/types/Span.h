// A half-open range of byte positions in a Scintilla document: a selection, a target or a match.
#pragma once

#include <cstdint>

struct Span {
    intptr_t start = 0;
    intptr_t end = 0;

    intptr_t Length() const { return end - start; }
    bool Empty() const { return start == end; }
    bool operator==(const Span&) const = default;
};
