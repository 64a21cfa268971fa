// The Scintilla message tables, built from the generated data.
#include "scripting/macros/SciMessageTables.h"

#include "scripting/macros/SciMessageData.h"

namespace {

// Keeps two maps, one from names to numbers and one from numbers to parameter kinds, each created
// empty at its first use. BuildSciMessageTables copies the data arrays into them, and the lookups
// then only read. A miss is answered with zeros and adds no entry.
std::map<std::string, int>& Names()
{
    static std::map<std::string, int> names;
    return names;
}

std::map<int, SciParamKinds>& Kinds()
{
    static std::map<int, SciParamKinds> kinds;
    return kinds;
}

} // namespace

void BuildSciMessageTables()
{
    for (std::size_t i = 0; i < SciMessageData::kKindCount; ++i) {
        const SciMessageData::KindEntry& entry = SciMessageData::kKinds[i];
        // When the data lists a number twice, the first row counts.
        Kinds().emplace(entry.message, SciParamKinds(entry.wParamKind, entry.lParamKind));
    }
    for (std::size_t i = 0; i < SciMessageData::kNameCount; ++i)
        Names().emplace(SciMessageData::kNames[i].name, SciMessageData::kNames[i].message);
}

const std::map<std::string, int>& SciMessageNameTable() { return Names(); }
const std::map<int, SciParamKinds>& SciParamKindTable() { return Kinds(); }

int SciMessageNumber(const std::string& name)
{
    const auto found = Names().find(name);
    return found != Names().end() ? found->second : 0;
}

SciParamKinds SciMessageKinds(int message)
{
    const auto found = Kinds().find(message);
    // The pair for an unknown number equals ParamNone twice, so RecordedStep stores both
    // parameters as empty texts.
    return found != Kinds().end() ? found->second : SciParamKinds(0, 0);
}
