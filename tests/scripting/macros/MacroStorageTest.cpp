// Saved macros in config.xml and their command ids.
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "core/util/AppGlobals.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using TestSupport::TempAppFolder;

QString ConfigPath() { return QDir(AppFolder).filePath(QStringLiteral("config.xml")); }

MacroInfo Macro(const QString& name, int id, std::vector<MacroStep> steps = {})
{
    MacroInfo macro;
    macro.name = name;
    macro.commandId = id;
    macro.steps = std::move(steps);
    return macro;
}

TEST(MacroStorage, SavedMacrosRoundTripWithOrWithoutAMacrosElement)
{
    MacroStep typed;
    typed.message = 2170;
    typed.lParam = "\xc3\xa9<&\"";
    MacroStep moved;
    moved.message = 2024;
    moved.wParam = "-1";
    for (const QByteArray& file : {QByteArray("<Configurations><ConfMain/><Macros/></Configurations>"),
                                   QByteArray("<Configurations><ConfMain/></Configurations>")}) {
        TempAppFolder folder;
        ASSERT_TRUE(TestSupport::WriteFile(ConfigPath(), file));
        {
            AppSettings settings;
            ASSERT_TRUE(settings.LoadConfig());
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
    EXPECT_EQ(settings.savedMacros[3].steps.at(0).message, 0);
    EXPECT_TRUE(settings.savedMacros[3].steps.at(0).wParam.empty());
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
    saved.erase(saved.begin() + 1);
    saved.push_back(Macro(QStringLiteral("d"), 0));
    EXPECT_EQ(saved.back().GetCommandId(saved), 50349);
    while (saved.size() < 30) {
        saved.push_back(Macro(QStringLiteral("more"), 0));
        saved.back().GetCommandId(saved);
    }
    EXPECT_EQ(saved.back().commandId, CommandRanges::SavedMacros.first);
    saved.push_back(Macro(QStringLiteral("31st"), 0));
    EXPECT_EQ(saved.back().GetCommandId(saved), 0);
}

} // namespace
