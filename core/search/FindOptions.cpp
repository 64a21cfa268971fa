// The options of one search: what to find, how, where, and the memory of Find Next.
#include "core/search/FindOptions.h"

FindOptions GlobalFindOptions;

bool FindOptions::operator==(const FindOptions& other) const
{
    return wholeWord == other.wholeWord && matchCase == other.matchCase && wrapAround == other.wrapAround
        && forward == other.forward && findText == other.findText && scope == other.scope && regex == other.regex;
}
