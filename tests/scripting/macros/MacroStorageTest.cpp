// Saved macros in config.xml and their command ids.
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "core/util/AppGlobals.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using TestSupport::TempAppFolder;

// The path is built afresh on each call, so it follows whatever AppFolder holds at that moment.
// The tests create their TempAppFolder before the first call.
QString ConfigPath() { return QDir(AppFolder).filePath(QStringLiteral("config.xml")); }

MacroInfo Macro(const QString& name, int id, std::vector<MacroStep> steps = {})
{
    MacroInfo macro;
    macro.name = name;
    macro.commandId = id;
    macro.steps = std::move(steps);
    return macro;
}

// Writes macros with one AppSettings and reads them back with another, so the values compared must
// have come through config.xml and not from memory.
TEST(MacroStorage, SavedMacrosRoundTripWithOrWithoutAMacrosElement)
{
    MacroStep typed;
    typed.message = 2170;
    // The first two bytes are é in UTF-8. The rest are characters that XML must escape inside a
    // quoted attribute.
    typed.lParam = "\xc3\xa9<&\"";
    MacroStep moved;
    moved.message = 2024;
    moved.wParam = "-1";
    // The second file has no Macros element, so saving has to work without one to fill.
    for (const QByteArray& file : {QByteArray("<Configurations><ConfMain/><Macros/></Configurations>"),
                                   QByteArray("<Configurations><ConfMain/></Configurations>")}) {
        TempAppFolder folder;
        ASSERT_TRUE(TestSupport::WriteFile(ConfigPath(), file));
        {
            AppSettings settings;
            ASSERT_TRUE(settings.LoadConfig());
            // 50321 is the lowest id of the saved macro range. The second macro has no id yet, and
            // its 0 must come back as 0: neither saving nor loading may hand one out.
            settings.savedMacros = {Macro(QStringLiteral("caf\u00e9 \u263a"), 50321, {typed, moved}),
                                    Macro(QStringLiteral("second"), 0)};
            ASSERT_TRUE(settings.SaveConfig());
        }
        AppSettings reread;
        ASSERT_TRUE(reread.LoadConfig());
        ASSERT_EQ(reread.savedMacros.size(), 2u) << file.constData();
        const MacroInfo& first = reread.savedMacros[0];
        EXPECT_EQ(first.name, QStringLiteral("caf\u00e9 \u263a"));
        EXPECT_EQ(first.commandId, 50321);
        ASSERT_EQ(first.steps.size(), 2u);
        EXPECT_EQ(first.steps[0].message, 2170);
        EXPECT_EQ(first.steps[0].lParam, typed.lParam);
        EXPECT_EQ(first.steps[1].wParam, "-1");
        EXPECT_EQ(reread.savedMacros[1].commandId, 0);
    }
}

// Step text is a byte string that need not be valid UTF-8. Each case must return byte for byte,
// whichever of the two written forms it takes.
TEST(MacroStorage, StepBytesComeBackUnchanged)
{
    // Readable text is expected with non-ASCII characters and control white space as hex
    // references of at least four digits: the bytes c3 a9 become &#x00E9; and f0 9f 98 80 become
    // &#x1F600;. The NULs case passes its length, 6, because a string built from the bare literal
    // would end at the first NUL and be empty.
    const struct {
        const char* label;
        std::string bytes;
        const char* written; // how the file shows the text; null where it is kept in hex beside it
    } cases[] = {
        {"UTF-8", "caf\xc3\xa9 \xe2\x82\xac \xe6\x97\xa5\xf0\x9f\x98\x80", "caf&#x00E9; &#x20AC; &#x65E5;&#x1F600;"},
        {"markup and white space", "<a href=\"x\">&amp;</a>\t\r\n  two", "&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt;&#x0009;&#x000D;&#x000A;  two"},
        {"a replacement character typed", "\xef\xbf\xbd", "&#xFFFD;"},
        {"Latin-1", "caf\xe9", nullptr},
        {"a cut UTF-8 character", "\xe6\x97", nullptr},
        {"control characters", "a\x01\x1b[0m", nullptr},
        {"a surrogate in three bytes", "\xed\xa0\xbd", nullptr},
        {"NULs", std::string("\0a\0\0b\0", 6), nullptr},
        {"every byte value", [] {
             std::string every;
             for (int b = 0; b < 256; ++b)
                 every += static_cast<char>(b);
             return every;
         }(), nullptr},
    };
    TempAppFolder folder;
    for (const auto& c : cases) {
        // All cases share one folder, so the file is reset to keep the previous case's macro out
        // of this one.
        ASSERT_TRUE(TestSupport::WriteFile(ConfigPath(), "<Configurations><ConfMain/><Macros/></Configurations>"));
        MacroStep typed;
        typed.message = 2170;
        typed.lParam = c.bytes;
        // This step carries both parameters, to show that a wParam next to awkward lParam bytes is
        // left alone.
        MacroStep searched;
        searched.message = 2367;
        searched.wParam = "4";
        searched.lParam = c.bytes;
        {
            AppSettings settings;
            ASSERT_TRUE(settings.LoadConfig());
            settings.savedMacros = {Macro(QStringLiteral("m"), 50321, {typed, searched})};
            ASSERT_TRUE(settings.SaveConfig());
        }
        const QByteArray file = TestSupport::ReadFile(ConfigPath());
        // The closing quote in the pattern pins the end of the value, so trailing extra text would
        // fail. Cases with a null form are checked by the round trip alone.
        if (c.written != nullptr) {
            EXPECT_TRUE(file.contains(QByteArray("lparam=\"") + c.written + '"')) << c.label << "\n" << file.constData();
            EXPECT_FALSE(file.contains("Bytes=")) << c.label;
        }
        AppSettings reread;
        ASSERT_TRUE(reread.LoadConfig());
        ASSERT_EQ(reread.savedMacros.size(), 1u) << c.label;
        ASSERT_EQ(reread.savedMacros[0].steps.size(), 2u) << c.label;
        EXPECT_EQ(reread.savedMacros[0].steps[0].lParam, c.bytes) << c.label;
        EXPECT_EQ(reread.savedMacros[0].steps[1].wParam, "4") << c.label;
        EXPECT_EQ(reread.savedMacros[0].steps[1].lParam, c.bytes) << c.label;
    }
}

// Loading keeps every macro but resets an unusable id to 0: 40059 lies outside the range, the
// second 50330 repeats an earlier one, and "bare" has none. The first holder of a repeated id
// keeps it.
TEST(MacroStorage, StoredIdsOutsideTheRangeOrRepeatedAreGivenUp)
{
    TempAppFolder folder;
    ASSERT_TRUE(TestSupport::WriteFile(ConfigPath(), "<Configurations><ConfMain/><Macros>"
                                                     "<Macro id=\"40059\" name=\"save\"/>"
                                                     "<Macro id=\"50330\" name=\"kept\"/>"
                                                     "<Macro id=\"50330\" name=\"twin\"/>"
                                                     "<Macro name=\"bare\"><Step/></Macro>"
                                                     "</Macros></Configurations>"));
    AppSettings settings;
    ASSERT_TRUE(settings.LoadConfig());
    std::vector<int> ids;
    for (const MacroInfo& macro : settings.savedMacros)
        ids.push_back(macro.commandId);
    EXPECT_EQ(ids, (std::vector<int>{0, 50330, 0, 0}));
    // A Step without attributes still loads as a step, with message 0 and empty text.
    EXPECT_EQ(settings.savedMacros[3].steps.at(0).message, 0);
    EXPECT_TRUE(settings.savedMacros[3].steps.at(0).wParam.empty());
    // Each call sees the ids given by the calls before it, since the macros are elements of the
    // list passed in. The free ids go out downwards as 50350, 50349 and 50348, while 50330 stays
    // as it was.
    for (MacroInfo& macro : settings.savedMacros)
        macro.GetCommandId(settings.savedMacros);
    ids.clear();
    for (const MacroInfo& macro : settings.savedMacros)
        ids.push_back(macro.commandId);
    EXPECT_EQ(ids, (std::vector<int>{50350, 50330, 50349, 50348}));
}

TEST(MacroStorage, CommandIdsAreHandedOutFromTheTop)
{
    std::vector<MacroInfo> saved;
    for (const char* name : {"a", "b", "c"}) {
        saved.push_back(Macro(QString::fromUtf8(name), 0));
        saved.back().GetCommandId(saved);
    }
    EXPECT_EQ(saved[0].commandId, 50350);
    EXPECT_EQ(saved[2].commandId, 50348);
    // Removing "b" frees 50349 and moves "c" to index 1. The next macro gets the highest free id,
    // 50349, and not the next one down, 50347.
    saved.erase(saved.begin() + 1);
    saved.push_back(Macro(QStringLiteral("d"), 0));
    EXPECT_EQ(saved.back().GetCommandId(saved), 50349);
    // Thirty macros use up the range: counting down from 50350, the last one gets 50350 - 29 =
    // 50321.
    while (saved.size() < 30) {
        saved.push_back(Macro(QStringLiteral("more"), 0));
        saved.back().GetCommandId(saved);
    }
    EXPECT_EQ(saved.back().commandId, CommandRanges::SavedMacros.first);
    // With no id left, GetCommandId returns 0, the same value that marks a macro without an id.
    saved.push_back(Macro(QStringLiteral("31st"), 0));
    EXPECT_EQ(saved.back().GetCommandId(saved), 0);
}

} // namespace
