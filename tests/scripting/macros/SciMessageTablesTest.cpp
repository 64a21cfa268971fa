// The message tables: sizes, lookups and numbers as Scintilla's own header has them.
#include "scripting/macros/SciMessageTables.h"

#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;

// Checks two lookup tables for Scintilla messages, one from a message's name to its number and one
// from its number to the kinds of its two parameters. The fixture builds both before each test, so
// no lookup here runs on empty tables. Expected numbers come from the QsciScintillaBase enum where
// it has the name and are written out where it does not.
class SciMessageTables : public ::testing::Test {
protected:
    void SetUp() override { BuildSciMessageTables(); }
};

TEST_F(SciMessageTables, HoldEveryNameAndKindOnceAndABuildAgainChangesNothing)
{
    // SetUp has already built the tables, so a second build that added rows would show in the two
    // sizes.
    BuildSciMessageTables();
    EXPECT_EQ(SciMessageNameTable().size(), 653u);
    EXPECT_EQ(SciParamKindTable().size(), 647u);
}

TEST_F(SciMessageTables, NamesGiveTheHeadersNumbers)
{
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"SCI_SETSEL", Sci::SCI_SETSEL},         {"SCI_CLEARALL", Sci::SCI_CLEARALL},
        {"SCI_CANCEL", Sci::SCI_CANCEL},         {"SCI_GOTOLINE", Sci::SCI_GOTOLINE},
        {"SCI_REPLACESEL", Sci::SCI_REPLACESEL}, {"SCI_GETTEXT", Sci::SCI_GETTEXT},
        {"SCI_START", Sci::SCI_START},           {"SCI_OPTIONAL_START", Sci::SCI_OPTIONAL_START},
        {"SCI_LEXER_START", Sci::SCI_LEXER_START}, {"SCI_SETDOCPOINTER", Sci::SCI_SETDOCPOINTER},
        {"SCI_GETPROPERTYINT", Sci::SCI_GETPROPERTYINT}, {"SCI_DISTANCETOSECONDARYSTYLES", Sci::SCI_DISTANCETOSECONDARYSTYLES},
        {"SCI_STARTRECORD", Sci::SCI_STARTRECORD}, {"SCI_SETSTYLEBITS", Sci::SCI_SETSTYLEBITS},
        // Names the header no longer carries.
        {"SCI_TARGETASUTF8", 2447}, {"SCI_SETLENGTHFORENCODE", 2448}, {"SCI_ENCODEDFROMUTF8", 2449},
        {"SCI_SETUSEPALETTE", 2039}, {"SCI_GETUSEPALETTE", 2139}, {"SCI_SETKEYSUNICODE", 2521},
        {"SCI_GETKEYSUNICODE", 2522},
        // Case and spaces count; numbers without a name stay out.
        {"sci_setsel", 0}, {" SCI_SETSEL", 0}, {"SCI_SETSEL ", 0}, {"SCI_POSITIONRELATIVE", 0},
        {"SCI_CALLTIPSETPOSSTART", 0}, {"", 0},
    };
    // A name the table lacks gives 0, which makes one comparison serve both hits and misses.
    for (const auto& c : cases)
        EXPECT_EQ(SciMessageNumber(c.name), c.number) << c.name;
}

TEST_F(SciMessageTables, KindsFollowTheParameterTypes)
{
    const struct {
        int message;
        // The kind of wParam comes first, then that of lParam: SCI_GOTOLINE takes only a line in
        // wParam and gives {1, 0}, SCI_REPLACESEL only text in lParam and gives {0, 3}.
        SciParamKinds kinds;
    } cases[] = {
        {Sci::SCI_GETTEXT, {1, 3}},    {Sci::SCI_REPLACESEL, {0, 3}}, {Sci::SCI_SETSEL, {1, 1}},
        {Sci::SCI_LINEDOWN, {0, 0}},   {Sci::SCI_FINDTEXT, {0, 0}},   {9999, {0, 0}},
        {2669, {0, 0}},                {2670, {1, 1}},                {Sci::SCI_ALLOCATE, {1, 0}},
        {Sci::SCI_SETPRINTWRAPMODE, {1, 0}}, {Sci::SCI_START, {0, 0}}, {Sci::SCI_SETPROPERTY, {3, 3}},
        {Sci::SCI_PROPERTYTYPE, {3, 0}}, {Sci::SCI_GETPROPERTYINT, {3, 1}}, {Sci::SCI_SETMARGINLEFT, {0, 1}},
        {Sci::SCI_GOTOLINE, {1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SciMessageKinds(c.message), c.kinds) << c.message;
    // {0, 0} alone is ambiguous: SCI_FINDTEXT has no row at all, while 2669 has a row that says
    // {0, 0}. Only contains tells them apart.
    EXPECT_FALSE(SciParamKindTable().contains(Sci::SCI_FINDTEXT));
    EXPECT_TRUE(SciParamKindTable().contains(2669));
}

} // namespace
