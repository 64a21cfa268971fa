// The 26 ctags kind names in the order of the tag image strip: a kind's position is its image.
#pragma once

#include <QByteArray>

constexpr int kTagKindCount = 26;
// The image of an entry without a kind in the completion words.
constexpr int kFileScopeImage = 24;

extern const char* const TagKindTable[kTagKindCount];

// The image index of a kind name; 0 for a name not in the table, the empty name included.
int TagKindImage(const QByteArray& kind);
