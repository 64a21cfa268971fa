// The described settings: what is written reads back, what is only read stays as the file has it, a value out of its range gives the default, and
// with nothing installed every read gives the defaults.
#include "core/settings/AppSettings.h"
#include "core/util/AppGlobals.h"
#include "tests/support/FieldValue.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <climits>
#include <gtest/gtest.h>

namespace {

using TestSupport::TempAppFolder;
using Value = TestSupport::FieldValue;

Value ValueOf(const SettingsEntry& entry)
{
    return TestSupport::ValueOf(entry.field);
}

// Every described entry held by the settings object, in one table (the find switches live outside it).
std::vector<SettingsEntry> Entries(AppSettings& settings)
{
    std::vector<SettingsEntry> entries = settings.ConfMainFields();
    for (const std::vector<SettingsEntry>& more :
         {PrintEntries(settings.print), settings.SearchFields(), settings.ftp.Entries(),
          ExplorerLayoutEntries(settings.fileExplorer), ExplorerLayoutEntries(settings.projectExplorer)})
        entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

// A fresh folder with the shipped config.xml, loaded into settings.
void LoadShipped(AppSettings& settings)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/config.xml"),
                            QDir(AppFolder).filePath(QStringLiteral("config.xml"))));
    ASSERT_TRUE(settings.LoadConfig());
}

TEST(SettingsEntries, EveryEntryReadsBackWhatWasWritten)
{
    TempAppFolder folder;
    AppSettings written;
    LoadShipped(written);
    // A value unlike the default for each entry, inside its range.
    for (const SettingsEntry& entry : Entries(written)) {
        if (bool* const* flag = std::get_if<bool*>(&entry.field.member))
            **flag = !**flag;
        else if (int* const* number = std::get_if<int*>(&entry.field.member))
            **number = !entry.range ? **number + 7 : **number == entry.range->max ? entry.range->min : entry.range->max;
        else if (const auto* name = std::get_if<Xml::FileName>(&entry.field.member))
            *name->name += QStringLiteral("x");
        else
            *std::get<QString*>(entry.field.member) += QStringLiteral("x");
    }
    ASSERT_TRUE(written.SaveConfig());
    AppSettings read;
    ASSERT_TRUE(read.LoadConfig());
    AppSettings defaults;
    const std::vector<SettingsEntry> writtenEntries = Entries(written);
    const std::vector<SettingsEntry> readEntries = Entries(read);
    const std::vector<SettingsEntry> defaultEntries = Entries(defaults);
    ASSERT_EQ(readEntries.size(), writtenEntries.size());
    for (size_t i = 0; i < readEntries.size(); ++i) {
        // What is only read keeps the file's value (the default in the shipped file), whatever the settings held.
        const Value expected = ValueOf(readEntries[i].written ? writtenEntries[i] : defaultEntries[i]);
        EXPECT_EQ(ValueOf(readEntries[i]), expected) << readEntries[i].field.attribute;
        EXPECT_EQ(ValueOf(readEntries[i]) != ValueOf(defaultEntries[i]), readEntries[i].written)
            << readEntries[i].field.attribute;
    }
}

TEST(SettingsEntries, AValueOutsideItsRangeReadsAsTheDefault)
{
    AppSettings defaults;
    const std::vector<SettingsEntry> defaultEntries = Entries(defaults);
    for (const int step : {-1, 1}) {
        TempAppFolder folder;
        AppSettings written;
        LoadShipped(written);
        // Just below the lowest value allowed, or just above the highest.
        for (const SettingsEntry& entry : Entries(written)) {
            if (entry.range && (step < 0 ? entry.range->min > INT_MIN : entry.range->max < INT_MAX))
                *std::get<int*>(entry.field.member) = step < 0 ? entry.range->min - 1 : entry.range->max + 1;
        }
        ASSERT_TRUE(written.SaveConfig());
        AppSettings read;
        ASSERT_TRUE(read.LoadConfig());
        const std::vector<SettingsEntry> readEntries = Entries(read);
        int ranged = 0;
        for (size_t i = 0; i < readEntries.size(); ++i) {
            if (!readEntries[i].range)
                continue;
            ++ranged;
            EXPECT_EQ(ValueOf(readEntries[i]), ValueOf(defaultEntries[i])) << readEntries[i].field.attribute << step;
        }
        EXPECT_GT(ranged, 10);
    }
}

TEST(SettingsEntries, WithNothingInstalledReadsGiveTheDefaults)
{
    ASSERT_EQ(Settings.Installed(), nullptr);
    AppSettings defaults;
    const std::vector<SettingsEntry> current = Entries(*Settings);
    const std::vector<SettingsEntry> expected = Entries(defaults);
    for (size_t i = 0; i < current.size(); ++i)
        EXPECT_EQ(ValueOf(current[i]), ValueOf(expected[i])) << current[i].field.attribute;

    // A scope's settings serve until it ends.
    AppSettings mine;
    mine.mruSize = 3;
    {
        SettingsScope scope(mine);
        EXPECT_EQ(Settings->mruSize, 3);
    }
    EXPECT_EQ(Settings->mruSize, 15);
}

} // namespace
