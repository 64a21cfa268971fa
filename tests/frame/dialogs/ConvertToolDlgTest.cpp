// The number converter's fields, as a table and typed into the dialog.
#include "frame/dialogs/ConvertToolDlg.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using namespace NumberConversion;

// Convert returns all five texts, or no value when the text holds a character its source field
// does not take, such as G in HEX or 8 in OCT.
TEST(NumberConversion, EachFieldShowsTheNumberTypedInAnother)
{
    struct Row {
        Field source;
        QString text;
        std::optional<FieldTexts> expected;  // ASCII, DEC, HEX, OCT, BIN
    };
    // The ASCII text comes from the low byte: 266 - 256 = 10 shows LF, and 383 - 256 = 127 shows
    // DEL. HEX 80000000 is read as a signed 32-bit number, and a decimal too long for 32 bits
    // gives 32 one bits. The source text itself stays as typed, so ff is not turned into FF.
    const Row rows[] = {
        {Ascii, "A", FieldTexts{"A", "65", "41", "101", "1000001"}},
        {Dec, "266", FieldTexts{"LF", "266", "10A", "412", "100001010"}},
        {Dec, "10", FieldTexts{"\n", "10", "A", "12", "1010"}},
        {Dec, "0", FieldTexts{"", "0", "0", "0", "0"}},
        {Dec, "383", FieldTexts{"DEL", "383", "17F", "577", "101111111"}},
        {Dec, "99999999999999999999999", FieldTexts{"", "99999999999999999999999", "FFFFFFFF", "37777777777", QString(32, u'1')}},
        {Hex, "80000000", FieldTexts{"NULL", "-2147483648", "80000000", "20000000000", "1" + QString(31, u'0')}},
        {Hex, "ff", FieldTexts{QString(QChar(0xFF)), "255", "ff", "377", "11111111"}},
        {Bin, "", FieldTexts{}},
        {Hex, "1G", std::nullopt},
        {Oct, "8", std::nullopt},
        {Bin, "102", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(Convert(row.source, row.text), row.expected);
    }
}

TEST(NumberConversion, TheDialogDropsWhatItsFieldDoesNotTakeAndClearsTogether)
{
    ConvertToolDlg dialog;
    dialog.Create();
    const auto edit = [&dialog](int id) { return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id)); };
    // The refused G must leave the accepted 1 in place.
    for (const char* typed : {"1", "G"})
        edit(ConvertToolDlg::kHexId)->insert(QString::fromLatin1(typed));
    EXPECT_EQ(edit(ConvertToolDlg::kHexId)->text(), QStringLiteral("1"));
    // The number 1 is written alike in these three bases, so one expected text serves them all.
    for (int id : {ConvertToolDlg::kDecId, ConvertToolDlg::kOctId, ConvertToolDlg::kBinId})
        EXPECT_EQ(edit(id)->text(), QStringLiteral("1"));
    edit(ConvertToolDlg::kHexId)->clear();
    for (int id : {ConvertToolDlg::kAsciiId, ConvertToolDlg::kDecId, ConvertToolDlg::kOctId, ConvertToolDlg::kBinId})
        EXPECT_TRUE(edit(id)->text().isEmpty());
}

} // namespace
