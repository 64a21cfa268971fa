// The "Keyboard" setting's text, hot-key words and the keys they stand for.
#include "core/settings/Accelerators.h"

#include <gtest/gtest.h>

namespace {

using namespace Accelerators;

// (hot-key word << 16) | command, as the setting writes it.
QString Field(quint16 word, quint16 command)
{
    // Widened before the shift because a quint16 is promoted to a signed int, too small for a word
    // with its top bit set. Field(0x246, 40105) is 582 * 65536 + 40105 = 38182057.
    return QString::number((quint32(word) << 16) | command);
}

TEST(Accelerators, KeyboardTextGivesEntriesAndKeys)
{
    // A single default, Ctrl+S, shows whether a row's text was used or gave way to the defaults.
    const std::vector<AccelEntry> defaults = {{FVIRTKEY | FCONTROL, 'S', 40059}};
    struct Case {
        QString text;
        std::vector<QKeySequence> keys;
        std::vector<quint16> commands;
    };
    // The high byte of a word holds the modifiers, 1 for Shift, 2 for Ctrl and 4 for Alt, and the
    // low byte the key: 0x246 is Ctrl with 0x46, 'F'. Text without a single field gives the
    // defaults, but a junk field keeps its place as an entry with no key and command 0.
    const Case cases[] = {
        {QString(), {QKeySequence(QStringLiteral("Ctrl+S"))}, {40059}},
        {QStringLiteral(";;"), {QKeySequence(QStringLiteral("Ctrl+S"))}, {40059}},
        {Field(0x246, 40105), {QKeySequence(QStringLiteral("Ctrl+F"))}, {40105}},
        {Field(0x100 | 114, 40107) + u';' + Field(0x600 | 37, 40115),
         {QKeySequence(QStringLiteral("Shift+F3")), QKeySequence(QStringLiteral("Ctrl+Alt+Left"))}, {40107, 40115}},
        {Field(0x200 | 107, 40141), {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)}, {40141}},
        {Field(0x200 | 219, 40116) + QStringLiteral(";junk"), {QKeySequence(QStringLiteral("Ctrl+[")), QKeySequence()},
         {40116, 0}},
        {Field(0x200 | 7, 40116), {QKeySequence()}, {40116}},  // a key code with no counterpart
    };
    for (const Case& c : cases) {
        const std::vector<AccelEntry> entries = ParseKeyboardText(c.text, defaults);
        // Fatal, since the loop below indexes keys and commands by entry.
        ASSERT_EQ(entries.size(), c.keys.size()) << qPrintable(c.text);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(KeySequenceOf(entries[i]), c.keys[i]) << qPrintable(c.text) << " entry " << i;
            EXPECT_EQ(entries[i].command, c.commands[i]) << qPrintable(c.text);
        }
    }
}

TEST(Accelerators, EntriesGoBackToTheSameTextAndWords)
{
    const QString text = Field(0x246, 40105) + u';' + Field(0x700 | 'Z', 1) + u';' + Field(0x100 | 9, 40078);
    EXPECT_EQ(FormatKeyboardText(ParseKeyboardText(text, {})), text);
    // Word 0, no key and no modifier, has to come back unchanged too.
    for (quint16 word : {quint16(0x246), quint16(0x100 | 113), quint16(0x400 | 'C'), quint16(0)})
        EXPECT_EQ(AccelToHotKeyWord(HotKeyWordToAccel(word, 5)), word);
    // FVIRTKEY takes no part in the word.
    EXPECT_EQ(AccelToHotKeyWord(AccelEntry{FVIRTKEY | FSHIFT | FALT, 'A', 0}), 0x500 | 'A');
}

TEST(Accelerators, KeySequencesComeBackAsTheirEntries)
{
    // Each sequence goes to an entry and back, so a key that only one direction knows fails here.
    for (const char* keys : {"Ctrl+Shift+Del", "Ctrl+Return", "Ctrl+\\", "Ctrl+]", "Alt+Shift+Home", "F12", "Ctrl+/",
                             "Ctrl+Space", "Shift+Tab", "Ctrl+Shift+Up"}) {
        const QKeySequence sequence(QString::fromLatin1(keys), QKeySequence::PortableText);
        const std::optional<AccelEntry> entry = AccelFromKeySequence(sequence, 7);
        ASSERT_TRUE(entry.has_value()) << keys;
        EXPECT_EQ(KeySequenceOf(*entry), sequence) << keys;
    }
    // An entry holds one key stroke, so a sequence of two gives no entry, and neither does a key
    // without a counterpart.
    EXPECT_FALSE(AccelFromKeySequence(QKeySequence(QStringLiteral("Ctrl+K, Ctrl+C")), 7).has_value());
    EXPECT_FALSE(AccelFromKeySequence(QKeySequence(Qt::Key_VolumeUp), 7).has_value());
}

} // namespace
