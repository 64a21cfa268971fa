// The 26 ctags kind names in the order of the tag image strip: a kind's position is its image.
#pragma once

#include <QByteArray>
#include <QIcon>

constexpr int kTagKindCount = 26;
// The image of an entry without a kind in the completion words.
constexpr int kFileScopeImage = 24;

extern const char* const TagKindTable[kTagKindCount];

// The image index of a kind name; 0 for a name not in the table, the empty name included.
int TagKindImage(const QByteArray& kind);

// The picture of a kind image (bitmap 1037); a null icon outside the strip.
QIcon TagKindIcon(int image);
// The picture of a fold-outline depth (bitmap 1071, depths 0 to 18); a null icon from depth 19 on.
QIcon OutlineDepthIcon(int depth);
