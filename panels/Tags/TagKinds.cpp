// The tag kind table and its lookup.
#include "panels/Tags/TagKinds.h"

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
