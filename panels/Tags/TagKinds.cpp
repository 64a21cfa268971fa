// The tag kind table and its lookup.
#include "panels/Tags/TagKinds.h"

#include "platform/Win32xx/ImageStrip.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kTagImagesBitmap = 1037;
constexpr int kOutlineImagesBitmap = 1071;
constexpr int kOutlineImageCount = 19;
constexpr QRgb kMaskColor = qRgb(0xC0, 0xC0, 0xC0);

// The strip's pictures as icons, made once and shared by every list.
QIcon StripIcon(int bitmapId, int count, int index)
{
    static std::map<int, std::vector<QIcon>> icons;
    auto found = icons.find(bitmapId);
    if (found == icons.end()) {
        const auto strip = std::make_shared<Win32xx::ImageStrip>(bitmapId, 16, kMaskColor);
        std::vector<QIcon> made;
        for (int i = 0; i < std::min(count, strip->Count()); ++i)
            made.push_back(Win32xx::ImageStrip::Icon(strip, i));
        found = icons.emplace(bitmapId, std::move(made)).first;
    }
    return index >= 0 && static_cast<std::size_t>(index) < found->second.size() ? found->second[static_cast<std::size_t>(index)]
                                                                                 : QIcon();
}

} // namespace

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
    return 0;
}

QIcon TagKindIcon(int image)
{
    return StripIcon(kTagImagesBitmap, kTagKindCount, image);
}

QIcon OutlineDepthIcon(int depth)
{
    return StripIcon(kOutlineImagesBitmap, kOutlineImageCount, depth);
}
