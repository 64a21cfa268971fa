// The tag kind table and its lookup.
#include "panels/Tags/TagKinds.h"

#include "panels/shared/PanelPage.h"

namespace {

constexpr int kTagImagesBitmap = 1037;
constexpr int kOutlineImagesBitmap = 1071;
constexpr int kOutlineImageCount = 19;

} // namespace

// A name's position is its image: "class" gives 0 and "file_scope" gives 24, the value of
// kFileScopeImage. Inserting or moving a name shifts the pictures of the names after it.
const char* const TagKindTable[kTagKindCount] = {
    "class",    "enum",     "enumerator", "event",    "field",     "function",    "interface",
    "local",    "macro",    "member",     "method",   "namespace", "package",     "property",
    "prototype", "struct",  "typedef",    "union",    "variable",  "externvar",   "file_icon",
    "global_function", "global_variable", "subroutine", "file_scope", "other"};

int TagKindImage(const QByteArray& kind)
{
    for (int i = 0; i < kTagKindCount; ++i)
        if (kind == TagKindTable[i])
            return i;
    // Zero is also the image of "class", so the result alone does not tell an unknown kind from a
    // class.
    return 0;
}

QIcon TagKindIcon(int image)
{
    return image >= 0 && image < kTagKindCount ? PanelPage::StripPicture(kTagImagesBitmap, image) : QIcon();
}

QIcon OutlineDepthIcon(int depth)
{
    return depth >= 0 && depth < kOutlineImageCount ? PanelPage::StripPicture(kOutlineImagesBitmap, depth) : QIcon();
}
