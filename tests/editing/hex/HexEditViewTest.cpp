// The hex view: status texts from the control's notifications, settings and colours, search progress.
#include "editing/hex/HexEditView.h"

#include "core/language/StyleList.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using Platform::HexNotification;

// A main window double that records every status text by part, and how often each part was written.
class HexStatusFrame : public NullMainFrame {
public:
    void SetStatusText(int part, const QString& text) override
    {
        parts[part] = text;
        // Counted apart from the text, because writing the same text twice would not show in
        // parts.
        ++writes[part];
    }
    std::map<int, QString> parts;
    std::map<int, int> writes;
};

// Gives each test a view on the five bytes 10 20 30 40 AB, with its own settings and main window
// double. The member order matters: members are destroyed in reverse, so the view goes first, then
// each scope before the object it installed.
class HexEditViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This static outlives a test. -1 matches no offset, so the first status update shows its
        // value whatever ran before.
        CHexEditView::LastShownOffset = -1;
        view.SetBytes(QByteArray("\x10\x20\x30\x40\xAB", 5));
    }
    AppSettings settings;
    SettingsScope settingsScope{settings};
    HexStatusFrame frame;
    ServiceScope<IMainFrame> installed{frame};
    CHexEditView view;
};

TEST_F(HexEditViewTest, StatusTextsForEachNotification)
{
    // A state holds a flag, the cursor, the start, end and length of the selection, and the data
    // size. The end is exclusive: 2 to 3 is one byte. With the flag set, the cursor text appears
    // even though a length of 2 is given.
    struct Case {
        const char* name;
        bool hexStatus;
        HexNotification state;
        const char* cursorPart;
        const char* valuePart;
        const char* sizePart;
    } cases[] = {
        {"cursor in hex", true, {0, 4, 4, 4, 0, 5}, "Cursor: 0x00000004", "Value: 0xAB", "File Size: 5 bytes"},
        {"cursor in decimal", false, {0, 1, 1, 1, 0, 5}, "Cursor: 0000000001", "Value: 0x20", "File Size: 5 bytes"},
        {"cursor at the end shows no value", true, {0, 5, 5, 5, 0, 5}, "Cursor: 0x00000005", "",
         "File Size: 5 bytes"},
        {"a flag hides the value", true, {1, 0, 0, 2, 2, 5}, "Cursor: 0x00000000", "", "File Size: 5 bytes"},
        {"one byte selected", true, {0, 3, 2, 3, 1, 5}, "Selected: 0x00000002 - 0x00000003", "",
         "Selected 1 bytes"},
        {"selection in decimal", false, {0, 0, 0, 4, 4, 5}, "Selected: 0000000000 - 0000000004", "",
         "Selected 4 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings->textView.hexSatusInforamtion = c.hexStatus;
        // Without this, a row at the offset shown last would not write its value again, and the
        // part cleared below would stay empty.
        CHexEditView::LastShownOffset = -1;
        frame.parts.clear();
        view.UpdateStatus(c.state);
        EXPECT_EQ(frame.parts[2], QLatin1String(c.cursorPart));
        // The map's operator[] yields an empty text for a part never written, so rows that expect
        // "" accept both a blanked and an untouched part.
        EXPECT_EQ(frame.parts[3], QLatin1String(c.valuePart));
        EXPECT_EQ(frame.parts[4], QLatin1String(c.sizePart));
    }
}

TEST_F(HexEditViewTest, TheValueIsReadOncePerOffsetAndShownAgainOnTheLastByte)
{
    // The second, identical update must not write the value part again.
    view.UpdateStatus({0, 2, 2, 2, 0, 5});
    view.UpdateStatus({0, 2, 2, 2, 0, 5});
    EXPECT_EQ(frame.writes[3], 1);
    // Offset 5 lies just behind the last byte, so the value is blanked. Going back to 4 must then
    // show it again.
    view.UpdateStatus({0, 5, 5, 5, 0, 5});
    EXPECT_EQ(frame.parts[3], QString());
    view.UpdateStatus({0, 4, 4, 4, 0, 5});
    EXPECT_EQ(frame.parts[3], QLatin1String("Value: 0xAB"));
}

TEST_F(HexEditViewTest, ControlNotificationsReachTheStatusBar)
{
    // From here on the control itself sends the notifications, and the test does not call
    // UpdateStatus.
    view.SetCursorPos(3);
    EXPECT_EQ(frame.parts[1], QLatin1String("Hex Mode"));
    EXPECT_EQ(frame.parts[2], QLatin1String("Cursor: 0x00000003"));
    // The arguments are a start and a length, hence 2 bytes.
    view.SetSel(1, 2);
    EXPECT_EQ(frame.parts[4], QLatin1String("Selected 2 bytes"));
    view.SetInsertMode(true);
    EXPECT_EQ(frame.parts[5], QLatin1String("INS"));
    // While this flag is set, a mode change does not reach the status bar, so part 5 still reads
    // INS after insert mode is switched off.
    CHexEditView::ReplaceRunning = true;
    view.SetInsertMode(false);
    // The flag is static and would silence the status bar for tests that run later in the same
    // process.
    CHexEditView::ReplaceRunning = false;
    EXPECT_EQ(frame.parts[5], QLatin1String("INS"));
}

TEST_F(HexEditViewTest, AnEmptyStyleSetChangesNothing)
{
    const QColor before = view.GetColour(Platform::HexBackground);
    view.SetLogicalWidth(8);
    Settings->textView.hexColumn = 32;
    // With no styles the call leaves everything alone, even the column setting: the width stays 8
    // although 32 was just set.
    view.ApplySettings(CStyleList());
    EXPECT_EQ(view.GetLogicalWidth(), 8);
    EXPECT_EQ(view.GetColour(Platform::HexBackground), before);

    CStyleList styles;
    ItemStyle background;
    background.id = Platform::HexBackground;
    background.background = 0x0000FF; // red, as Scintilla orders the bytes
    styles.Add(background);
    Settings->hexOverstikeEditMode = false;
    view.ApplySettings(styles);
    EXPECT_EQ(view.GetColour(Platform::HexBackground), QColor(Qt::red));
    // The 32 columns set before the first call take effect only now that the list holds a style.
    EXPECT_EQ(view.GetLogicalWidth(), 32);
    // Overstrike switched off in the settings means insert mode on in the view.
    EXPECT_TRUE(view.GetInsertMode());
}

TEST_F(HexEditViewTest, AFileShortenedUnderTheViewIsReportedOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shrinks.bin"));
    TestSupport::WriteFile(path, QByteArray(4096, 'x'));
    ASSERT_TRUE(view.OpenFile(path, true));
    view.resize(600, 400);
    TestSupport::MessageCapture messages;
    // Grabbing renders the widget, which makes the view paint without being on screen. The intact
    // file must raise no message.
    view.grab();
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.Messages().empty());

    // The file shrinks on disk while the view still has it open with 4096 bytes.
    QFile::resize(path, 10);
    view.ScrollToOffset(0);
    view.grab();
    // The report may arrive only after the paint, so the test waits for it instead of checking at
    // once.
    ASSERT_TRUE(UiWait::Until([&messages] { return !messages.Messages().empty(); }));
    EXPECT_TRUE(messages.Texts().at(0).startsWith(path + QStringLiteral(": "))) << messages.Texts().at(0).toStdString();
    // Another paint of the same shortened file must not add a second message.
    view.grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.Messages().size(), 1u);
}

TEST(HexSearchPercent, RangesForwardsBackwardsAndEmpty)
{
    // The percentage is the share of the way from start to end, in either direction: from 100 down
    // to 0, offset 25 has 75 behind it. An empty range counts as done, which avoids a division by
    // zero. The last row needs 64-bit arithmetic.
    struct Case {
        quint64 offset, start, end;
        int percent;
    } cases[] = {
        {50, 0, 100, 50}, {25, 100, 0, 75}, {7, 7, 7, 100}, {0, 0, 0, 100}, {1ull << 40, 0, 1ull << 41, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexSearchPercent(c.offset, c.start, c.end), c.percent) << c.offset << " " << c.start;
}

} // namespace
