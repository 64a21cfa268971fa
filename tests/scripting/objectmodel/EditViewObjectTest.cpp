// The edit view object: UTF-16 positions over the UTF-8 document, text and selection, a closed view.
#include "core/encoding/CharsetTable.h"
#include "core/encoding/IconvDescriptor.h"
#include "core/textview/HiddenTextView.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/support/CharsetSample.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

#include <string>

namespace {

// Drives the activeEditView object from scripts and compares the result with the Scintilla
// document beneath it. Scripts count in UTF-16 units while the document counts bytes, so the tests
// set up and check byte positions directly through the view's calls and let only the script use
// units. The fixture's active pointer decides which view a script reaches; tests that point it at
// a view of their own set it back or clear it before that view is gone. The round-trip tests ask
// the object for its properties at run time, so a newly added setter is covered without a change
// here.
class EditViewObjectTest : public ScriptFixture {
protected:
    void SetText(const char* text)
    {
        view.Calls().SetText(QByteArrayView(text));
        // Keeps Undo in the tests from going back past the text set here.
        view.Calls().EmptyUndoBuffer();
    }
    // Reads up to the first NUL, so tests whose text holds NULs use StringOfRange with the full
    // length instead.
    QByteArray Text() { return QByteArray(view.Calls().CharacterPointer()); }
};

TEST_F(EditViewObjectTest, PositionsCountUtf16Units)
{
    // Anchor and caret are bytes, the numbers in the scripts UTF-16 units. In the first row the
    // caret stands at byte 2, after the two bytes of one character, and the script reads 1; the
    // four-byte character in the third row counts as 2. Setting pos moves the caret alone and so
    // stretches the selection. Values out of range are clamped: 99 becomes 3 and -4 becomes 0.
    const struct {
        const char* text;
        sptr_t anchor;
        sptr_t caret;
        const char* script;
        const char* result;
        sptr_t anchorAfter;
        sptr_t caretAfter;
    } cases[] = {
        {"\xc3\xa9x", 0, 2, "var v = activeEditView; v.pos", "1", 0, 2},
        {"\xc3\xa9x", 0, 0, "var v = activeEditView; v.pos = 1; v.pos", "1", 0, 2},
        {"\xf0\x9f\x98\x80x", 4, 4, "activeEditView.anchor", "2", 4, 4},
        {"a\r\nb", 3, 3, "activeEditView.pos", "3", 3, 3},
        {"\xc3\xa9xyz\xc3\xa9", 0, 0, "var v = activeEditView; v.anchor = 0; v.pos = 5; v.selection", "\xc3\xa9xyz\xc3\xa9", 0, 7},
        {"abc", 1, 1, "var v = activeEditView; v.pos = 99; v.anchor = -4; v.pos", "3", 0, 3},
        {"abc", 1, 1, "activeEditView.selection", "", 1, 1},
    };
    for (const auto& c : cases) {
        SetText(c.text);
        view.Calls().SetSel(c.anchor, c.caret);
        const QJSValue result = Eval(QString::fromUtf8(c.script));
        EXPECT_EQ(result.toString(), QString::fromUtf8(c.result)) << c.script;
        EXPECT_EQ(view.Calls().Anchor(), c.anchorAfter) << c.script;
        EXPECT_EQ(view.Calls().CurrentPos(), c.caretAfter) << c.script;
    }
}

TEST_F(EditViewObjectTest, TextAndSelectionReadAndReplace)
{
    SetText("one two");
    view.Calls().SetSel(0, 3);
    EXPECT_EQ(Eval(QStringLiteral("var v = activeEditView; v.selection = '\\u00e9'; v.text")).toString(),
              QStringLiteral("\u00e9 two"));
    // Nothing is selected any more after the first assignment and the caret stands behind the new
    // character, so this text is inserted there instead of replacing it.
    Eval(QStringLiteral("activeEditView.selection = '!'"));
    EXPECT_EQ(Text(), QByteArray("\xc3\xa9! two"));
    Eval(QStringLiteral("activeEditView.text = ''"));
    EXPECT_EQ(Text(), QByteArray());
    // Setting the whole text is one undo step, so a single Undo brings back everything.
    view.Calls().Undo();
    EXPECT_EQ(Text(), QByteArray("\xc3\xa9! two"));
    EXPECT_EQ(Eval(QStringLiteral("var v = activeEditView; v.lexer = 'x'; typeof v.lexer")).toString(), QStringLiteral("string"));
    EXPECT_EQ(Eval(QStringLiteral("try { activeEditView.close(); 'no' } catch (e) { 'error' }")).toString(), QStringLiteral("error"));
}

// The selections of a case: plain ranges (anchor, caret; the first is the main one), or one rectangle from the
// first range's anchor to its caret.
struct Shape {
    const char* label;
    std::vector<Span> ranges;
    bool rectangle = false;
};

// Shape ranges are written anchor first, but Scintilla's selection calls take the caret first,
// hence the swapped arguments. A rectangle uses the first range only.
void Select(CTextEditView& view, const Shape& shape)
{
    const ScintillaCalls calls = view.Calls();
    if (shape.rectangle) {
        calls.SetRectangularSelectionAnchor(shape.ranges.front().start);
        calls.SetRectangularSelectionCaret(shape.ranges.front().end);
        return;
    }
    calls.SetSelection(shape.ranges.front().end, shape.ranges.front().start);
    for (std::size_t i = 1; i < shape.ranges.size(); ++i)
        calls.AddSelection(shape.ranges[i].end, shape.ranges[i].start);
    // Scintilla makes each added selection the main one, so the first has to be made main again.
    view.SendEditor(QsciScintillaBase::SCI_SETMAINSELECTION, 0);
}

// A script that gives each setter of the view object what its getter read leaves the document's bytes as they
// were: NULs, line ends and multi-byte characters included, in the whole text and in any selection.
TEST_F(EditViewObjectTest, EverySetterGivenWhatItsGetterReadKeepsTheBytes)
{
    // The length is given because the text holds NULs; without it the array would end after "a".
    const QByteArray text("a\0b\r\n\xc3\xa9\0\0z\r\nlonger line", 23);
    const QStringList setters =
        Eval(QStringLiteral("var v = activeEditView; Object.getOwnPropertyNames(v).filter(function(k) {"
                            "  var d = Object.getOwnPropertyDescriptor(v, k); return d && d.set; }).join(',')"))
            .toString()
            .split(u',');
    // If the query found nothing, the loops would run over a useless name and prove little, so two
    // known setters must be in the list.
    EXPECT_TRUE(setters.contains(QStringLiteral("text")) && setters.contains(QStringLiteral("selection")))
        << setters.join(u',').toStdString();
    // Offsets are bytes. {1, 8} runs from the first NUL across the line end and the two-byte
    // character to between the two later NULs, and {10, 5} has its caret before its anchor.
    const Shape shapes[] = {
        {"all", {{0, 23}}},
        {"across the line end", {{1, 8}}},
        {"a NUL", {{1, 2}}},
        {"backwards", {{10, 5}}},
        {"an empty caret", {{4, 4}}},
        {"several", {{7, 9}, {0, 2}, {12, 18}}},
        {"several empty carets", {{2, 2}, {9, 9}, {23, 23}}},
        {"several, one empty", {{1, 2}, {5, 5}}},
        {"a rectangle", {{1, 22}}, true},
        {"a rectangle past short lines", {{0, 23}}, true},
    };
    for (const QString& setter : setters) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(setter.toStdString() + " over " + shape.label);
            // Set anew for each shape, so that damage done by one is not carried into the next.
            view.Calls().SetText(text);
            Select(view, shape);
            Eval(QStringLiteral("var v = activeEditView; v.%1 = v.%1").arg(setter));
            EXPECT_EQ(view.Calls().StringOfRange({0, view.Calls().Length()}), text);
        }
    }
}

// The characters of the UTF-8 text that the character set holds and gives back unchanged.
std::string HeldBy(const QByteArray& charset, const QString& text)
{
    std::string held;
    // Split by code point and not by QChar, so a character outside the basic plane is tried whole
    // and not as two surrogates.
    for (const char32_t c : text.toUcs4()) {
        const std::string utf8 = QString::fromUcs4(&c, 1).toStdString();
        // The target set comes first, then the source. Both descriptors are made anew for each
        // character, so no shift state is carried over from the one before.
        IconvDescriptor in(IconvCharsetName(charset), "UTF-8");
        IconvDescriptor out("UTF-8", IconvCharsetName(charset));
        std::string encoded(16, '\0');
        std::string back(16, '\0');
        const char* from = utf8.data();
        std::size_t fromLeft = utf8.size();
        char* to = encoded.data();
        std::size_t toLeft = encoded.size();
        // Flush adds the bytes that a set with shift states needs to return to its initial state.
        // A character that the set cannot hold fails here and is left out.
        if (!in.Convert(&from, &fromLeft, &to, &toLeft) || !in.Flush(&to, &toLeft))
            continue;
        // toLeft is the room that was not used: with 14 of the 16 bytes left, 2 were written.
        encoded.resize(encoded.size() - toLeft);
        from = encoded.data();
        fromLeft = encoded.size();
        to = back.data();
        toLeft = back.size();
        // Converting must also lead back to the same bytes; a set that swaps the character for a
        // similar one does not hold it.
        if (out.Convert(&from, &fromLeft, &to, &toLeft) && back.substr(0, back.size() - toLeft) == utf8)
            held += utf8;
    }
    return held;
}

// A script that hands each text setter of the view object what its getter read leaves the file's bytes as they
// were on saving: bytes that are not UTF-8, NULs, and every character set the program reads files in. The pairs
// are the object's properties that read a string and can be set.
TEST_F(EditViewObjectTest, EveryTextGivenBackSavesTheFileByteForByte)
{
    // The typeof test leaves out settable properties that read as numbers, such as pos and anchor.
    const QStringList pairs =
        Eval(QStringLiteral("var v = activeEditView; Object.getOwnPropertyNames(v).filter(function(k) {"
                            "  var d = Object.getOwnPropertyDescriptor(v, k); return d && d.set && typeof v[k] === 'string'; })"
                            ".join(',')"))
            .toString()
            .split(u',');
    EXPECT_TRUE(pairs.contains(QStringLiteral("text")) && pairs.contains(QStringLiteral("selection")))
        << pairs.join(u',').toStdString();
    struct File {
        std::string label;
        QByteArray charset;
        QByteArray bytes;
    };
    // Mixes bytes that cannot be UTF-8, a lead byte without its follower, a three-byte character
    // cut after two, an encoded surrogate and a NUL with valid characters. It ends on a lead byte
    // with nothing after it.
    const char stray[] = "\xFF\xFE caf\xE9 lone \xC3 cut \xE2\x82\r\n\0 \xC3\xA9\xE2\x82\xAC\xF0\x9F\x92\x80 \xED\xA0\x80\n"
                         "end \xE9";
    // sizeof counts the closing NUL of the literal, so one is taken off; the NUL inside the text
    // stays.
    std::vector<File> files{{"stray bytes read as UTF-8", "UTF-8", QByteArray(stray, sizeof stray - 1)}};
    // Every set of the table, with the characters it holds of a sample of many scripts, NULs and line ends.
    const QString sample = QStringLiteral(u"Gr\u00FC\u00DFe caf\u00E9 \u20AC \u041F\u0440\u0438 \u0393\u03B5\u03B9 "
                                          u"\u05E9\u05DC \u4E2D\u6587\u7E41 \u65E5\u672C\uFF76 \uD55C\uAD6D "
                                          u"\U0001F600");
    const CharsetTable& table = CharsetTable::Instance();
    for (unsigned row = 0; row < table.GetRowCount(); ++row) {
        const QByteArray charset = table.GetName(row);
        // InCharset expects every character to convert, so the sample is first reduced to what
        // this set can hold.
        const std::string line = HeldBy(charset, sample);
        const std::string text = line + std::string("\0a\r\n", 4) + line + "\n\t" + line;
        files.push_back({charset.toStdString(), charset, QByteArray::fromStdString(InCharset(text, charset.constData()))});
    }
    if (HiddenTextView == nullptr)
        CreateHiddenTextView();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("file.txt"));
    // Over the whole text, one line, a rectangle and several selections.
    const std::function<void(const ScintillaCalls&)> shapes[] = {
        [](const ScintillaCalls& c) { c.SetSel(0, c.Length()); },
        [](const ScintillaCalls& c) { c.SetSel(c.PositionFromLine(1), c.LineEndPosition(1)); },
        [](const ScintillaCalls& c) {
            // PositionAfter steps over a whole character, so the rectangle does not begin inside a
            // multi-byte one.
            c.SetRectangularSelectionAnchor(c.PositionAfter(0));
            c.SetRectangularSelectionCaret(c.LineEndPosition(c.LineCount() - 1));
        },
        [](const ScintillaCalls& c) {
            c.SetSelection(c.LineEndPosition(0), 0);
            c.AddSelection(c.Length(), c.PositionFromLine(c.LineCount() - 1));
        },
    };
    for (const File& file : files) {
        ASSERT_TRUE(TestSupport::WriteFile(path, file.bytes));
        CDocument opened(DocSaved, path, true);
        ASSERT_TRUE(opened.LoadWithFallbacks(QString::fromLatin1(file.charset))) << file.label;
        CTextEditView shown;
        shown.Create();
        shown.AttachDocument(opened);
        // Scripts reach the view through this pointer, so it must name the view that shows the
        // loaded file before the first Eval.
        active = &shown;
        for (const QString& pair : pairs) {
            // The document is not loaded again between shapes and properties, so a byte changed by
            // one assignment also shows in the comparisons after it.
            for (std::size_t shape = 0; shape < std::size(shapes); ++shape) {
                SCOPED_TRACE(file.label + ", " + pair.toStdString() + ", shape " + std::to_string(shape));
                shapes[shape](shown.Calls());
                Eval(QStringLiteral("var v = activeEditView; v.%1 = v.%1").arg(pair));
                EXPECT_EQ(opened.Save(), 1);
                // Compared as hex so that NULs and stray bytes can be read in a failure message.
                EXPECT_EQ(TestSupport::ReadFile(path).toHex(' '), file.bytes.toHex(' '));
            }
        }
        // shown is destroyed at the end of this turn, so scripts must be led back to the fixture's
        // view and the document parted from it first.
        active = &view;
        opened.SetTextView(0, nullptr);
    }
}

// A script's own characters go in as UTF-8 beside the bytes it was given; positions and the text it reads
// count the same units, a stray byte one.
TEST_F(EditViewObjectTest, AScriptsOwnCharactersGoInAsUtf8BesideTheBytesItRead)
{
    // A stray byte counts as one unit. In the last row C3, E2 and 82 are three units, so x is at
    // 3, and with x and the two units of the last character the length is 6. In the second row the
    // pair in the script becomes four bytes, and the lone 80 behind it stays as it was.
    const struct {
        const char* script;
        QByteArray before;
        QByteArray after;
        const char* result;
    } cases[] = {
        {"var v = activeEditView; v.text = v.text + '\u00e9'", "\xE9x", "\xE9x\xC3\xA9", nullptr},
        {"var v = activeEditView; v.text = v.text.replace('x', '\\ud83d\\udc80')", "\xE9x\x80", "\xE9\xF0\x9F\x92\x80\x80", nullptr},
        {"var v = activeEditView; v.selection = v.text.slice(0, 1) + '!'", "\xFFz", "\xFF!\xFFz", nullptr},
        {"var v = activeEditView; v.pos = v.text.indexOf('x'); v.pos + ',' + v.text.length", "\xC3\xE2\x82x\xF0\x9F\x98\x80",
         "\xC3\xE2\x82x\xF0\x9F\x98\x80", "3,6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        view.Calls().SetText(c.before);
        view.Calls().SetSel(0, 0);
        const QJSValue result = Eval(QString::fromUtf8(c.script));
        EXPECT_FALSE(result.isError()) << result.toString().toStdString();
        EXPECT_EQ(view.Calls().StringOfRange({0, view.Calls().Length()}).toHex(' '), c.after.toHex(' '));
        // Rows without a result are judged by the document's bytes alone.
        if (c.result != nullptr) {
            EXPECT_EQ(result.toString(), QString::fromUtf8(c.result));
        }
    }
}

// A text other than the one read goes into every selection, as typing does; over a rectangle, one line a row.
TEST_F(EditViewObjectTest, ATextSetOverSeveralSelectionsGoesIntoEach)
{
    // In the first row "de" and "a" each become two bytes: the main caret ends at 7, since the
    // text before its selection grew from 4 to 5 bytes and two more went in, and the other at 2.
    // The rectangle {1, 6} covers "b" and "e". Two lines are dealt out one to a row, while a
    // single line goes into both rows.
    const struct {
        Shape shape;
        const char* value;
        QByteArray after;
        std::vector<sptr_t> carets; // main first
    } cases[] = {
        {{"several", {{4, 6}, {0, 1}}}, "'X\\0'", QByteArray("X\0bc\nX\0f", 8), {7, 2}},
        {{"several carets", {{3, 3}, {7, 7}}}, "'--'", "abc--\ndef--", {5, 11}},
        {{"a rectangle, a line a row", {{1, 6}}, true}, "'1\\n2\\n'", "a1c\nd2f", {6, 2}},
        {{"a rectangle, fewer lines", {{1, 6}}, true}, "'1'", "a1c\nd1f", {6, 2}},
        {{"a rectangle, an empty text", {{0, 7}}, true}, "''", "\n", {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape.label);
        SetText("abc\ndef");
        Select(view, c.shape);
        Eval(QStringLiteral("activeEditView.selection = %1").arg(QString::fromUtf8(c.value)));
        EXPECT_EQ(view.Calls().StringOfRange({0, view.Calls().Length()}), c.after);
        std::vector<sptr_t> carets;
        for (sptr_t i = 0; i < view.Calls().Selections(); ++i) {
            // Each selection must have collapsed to a caret once its text is in.
            EXPECT_EQ(view.Calls().SelectionNStart(i), view.Calls().SelectionNEnd(i));
            carets.push_back(view.Calls().SelectionNCaret(i));
        }
        EXPECT_EQ(carets.size(), c.carets.size());
        if (!carets.empty()) {
            // CurrentPos is the caret of the main selection, which is listed first in the case.
            EXPECT_EQ(view.Calls().CurrentPos(), c.carets.front());
        }
        // The changes in all selections have to form one undo step.
        view.Calls().Undo();
        EXPECT_EQ(Text(), QByteArray("abc\ndef")) << "one undo takes it back";
    }
}

TEST_F(EditViewObjectTest, FollowsTheActiveViewAndAnswersAClosedOneWithAnError)
{
    active = nullptr;
    // Without an active view scripts get null, not an object that fails later.
    EXPECT_TRUE(Eval(QStringLiteral("activeEditView")).isNull());
    auto other = std::make_unique<CTextEditView>();
    other->Create();
    other->Calls().SetText("other");
    active = other.get();
    EXPECT_EQ(Eval(QStringLiteral("var kept = activeEditView; kept.text")).toString(), QStringLiteral("other"));
    active = &view;
    SetText("mine");
    // The view object is one and the same for scripts: kept now reads the fixture's view, although
    // it was obtained while the other was active.
    EXPECT_EQ(Eval(QStringLiteral("activeEditView === kept ? kept.text : 'different'")).toString(), QStringLiteral("mine"));
    active = other.get();
    // Reading activeEditView ties kept to the other view again, so that the view destroyed next is
    // the one it stands for.
    Eval(QStringLiteral("activeEditView"));
    other.reset();
    active = nullptr;
    const QJSValue result = Eval(QStringLiteral("try { kept.text = 'x'; 'no' } catch (e) { e.message }"));
    EXPECT_TRUE(result.toString().contains(QStringLiteral("closed"))) << result.toString().toStdString();
    // The failed write must not have landed in the view that is still open.
    EXPECT_EQ(Text(), QByteArray("mine"));
}

} // namespace
