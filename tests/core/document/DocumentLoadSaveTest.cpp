// Loading and saving documents: byte-exact round trips, refused bytes, failed and atomic writes.
#include "core/encoding/CharsetTable.h"
#include "core/document/Document.h"
#include "core/document/ReadingBreaks.h"
#include "core/fileaccess/FileAccess.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/textview/HiddenTextView.h"
#include "core/textview/TextEditView.h"
#include "tests/support/CharsetSample.h"
#include "tests/support/TestSupport.h"
#include "platform/FileNameBytes.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <clocale>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// The result is built from a std::string with its length, so the zero bytes of UTF-16 and UTF-32
// text survive.
QByteArray Encoded(const std::string& utf8, const char* charset)
{
    return QByteArray::fromStdString(InCharset(utf8, charset));
}

// A document loaded from a file and shown in a view of its own, as the frame would show it.
struct Opened {
    // A document is invisible unless the test says otherwise. The flag matters to loading: the
    // tests that pass false are the ones that expect progress steps or long lines broken for
    // reading.
    explicit Opened(const QString& path, bool invisible = true) : doc(DocSaved, path, invisible)
    {
        // The hidden view is global: the first document that needs it creates it, and later ones
        // share it.
        if (HiddenTextView == nullptr)
            CreateHiddenTextView();
        view.Create();
    }
    bool Load(const QString& charset, bool report = true)
    {
        // The view gets the document only after a successful load; on failure it keeps what it
        // had. Tests that call the document's own load functions must attach it themselves before
        // reading Text().
        if (!doc.Load(charset, report))
            return false;
        view.AttachDocument(doc);
        return true;
    }
    // The length is in bytes, so this is the whole editor text as UTF-8, without the byte order
    // mark the document keeps apart.
    QByteArray Text() { return view.GetTextRangeA(0, view.SendEditor(Sci::SCI_GETLENGTH)); }

    // Declared before the document, so the document is destroyed first, while the view still
    // exists.
    CTextEditView view;
    CDocument doc;
};

// Opens files as an unprivileged user in this thread while alive, so permissions apply also to root.
class UnprivilegedFileAccess {
public:
    // Linux keeps these ids for each thread and uses them for file access alone. Moving the user
    // id from root to another user also drops the right to ignore file permissions. Both calls
    // return the former id, which the destructor needs; a process that may not change them simply
    // keeps its own.
    UnprivilegedFileAccess() : m_previousGroup(setfsgid(kNobody)), m_previousUser(setfsuid(kNobody)) {}
    ~UnprivilegedFileAccess()
    {
        setfsuid(static_cast<uid_t>(m_previousUser));
        setfsgid(static_cast<gid_t>(m_previousGroup));
    }
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

private:
    static constexpr unsigned kNobody = 65534;
    int m_previousGroup;
    int m_previousUser;
};

// Runs the C library in the "C" locale while alive.
class CLocale {
public:
    // setlocale with a null pointer only asks for the current name. The answer lies in storage
    // that the next call may overwrite, so it is copied into a string before the locale is
    // switched.
    CLocale() : m_previous(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C"); }
    ~CLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    std::string m_previous;
};

// Bytes that are text in no character set: detection finds nothing and "ANSI" keeps them.
const QByteArray kNoText("\x01\x02 \x81\x8D\x8F \xFF\xFE\xFD\n", 11);

// The expected reason is taken from the system at run time, because its wording depends on the
// locale and the C library.
QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Files held in memory, served for every location while alive; a commit can be made to fail.
class MemoryFiles : public IFileAccess {
public:
    std::map<QString, QByteArray> files;
    QString commitFailure;   // when set, writes fail with this reason

    // A path that is not held is no error: the call succeeds and leaves the status as the caller
    // passed it in.
    bool Stat(const QString& path, FileStatus& status) override
    {
        const auto it = files.find(path);
        if (it != files.end())
            status = {true, true, 1, it->second.size()};
        return true;
    }
    std::unique_ptr<QIODevice> OpenRead(const QString& path, QString& reason) override
    {
        const auto it = files.find(path);
        if (it == files.end()) {
            reason = QStringLiteral("not held");
            return nullptr;
        }
        // The reader gets its own copy of the bytes, so a later commit to the same path does not
        // change what is being read.
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(it->second);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }
    std::unique_ptr<IAtomicWrite> OpenWrite(const QString& path, QString&) override
    {
        return std::make_unique<Write>(*this, path);
    }
    bool List(const QString&, QStringList&, QString&) override { return false; }
    bool Rename(const QString&, const QString&, QString&) override { return false; }

private:
    // Collects the written bytes in a buffer of its own, and Commit() alone moves them into the
    // map. A write that fails or is dropped before that leaves the old content in place, which is
    // what the failed-save test relies on.
    class Write : public IAtomicWrite {
    public:
        Write(MemoryFiles& owner, QString path) : m_owner(owner), m_path(std::move(path)) { m_buffer.open(QIODevice::WriteOnly); }
        QIODevice& Device() override { return m_buffer; }
        bool Commit(QString& reason) override
        {
            // An empty failure text means success, and it also clears the caller's reason.
            reason = m_owner.commitFailure;
            if (!reason.isEmpty())
                return false;
            m_owner.files[m_path] = m_buffer.data();
            return true;
        }

    private:
        MemoryFiles& m_owner;
        QString m_path;
        QBuffer m_buffer;
    };
    // Installs this object as the file access for its own lifetime. As the last member it is
    // destroyed first, before the map that the calls use.
    FileAccessScope m_scope{*this};
};

class DocumentLoadSave : public ::testing::Test {
protected:
    // Repeated calls with the same name overwrite one file, so each round of a table starts from
    // its own bytes. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("file.txt"))
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(TestSupport::WriteFile(path, bytes));
        return path;
    }
    QTemporaryDir folder;
};

TEST_F(DocumentLoadSave, EveryCharsetBomAndLineEndingRoundTripsByteForByte)
{
    struct Sample {
        const char* charset;
        const char* text;
    };
    // Each text uses characters its set can hold, so a difference after the save comes from
    // loading or saving and not from the sample. The emoji is a surrogate pair in UTF-16 and a
    // four-byte character in UTF-8 and GB18030.
    const Sample samples[] = {
        {"UTF-8", "Grüße 漢字 😀"}, {"UTF-16LE", "Grüße 漢字 😀"}, {"UTF-16BE", "Grüße 漢字 😀"},
        {"UTF-32LE", "Grüße 漢字 😀"}, {"UTF-32BE", "Grüße 漢字 😀"}, {"GB18030", "中文简体 😀"},
        {"BIG5", "中文繁體"}, {"ISO-8859-5", "Привет"}, {"KOI8-R", "Привет"}, {"IBM855", "Привет"},
        {"IBM866", "Привет"}, {"WINDOWS-1251", "Привет"}, {"ISO-8859-7", "Γειά"}, {"WINDOWS-1253", "Γειά"},
        {"ISO-8859-8", "שלום"}, {"WINDOWS-1255", "שָׁלוֹם"}, {"SHIFT_JIS", "日本語ｶﾅ"}, {"ISO-2022-JP", "日本語"},
        {"EUC-KR", "한국어"}, {"WINDOWS-1252", "Café €"}, {"ANSI", "Grüße"},
    };
    const char* const endings[] = {"\r\n", "\n", "\r", "mixed"};
    for (const Sample& sample : samples) {
        const QByteArray bom = CharsetTable::BomBytes(sample.charset);
        for (bool withBom : {false, true}) {
            // A set without a byte order mark is tried once, without one.
            if (withBom && bom.isEmpty())
                continue;
            for (const std::string ending : endings) {
                const std::string line = sample.text;
                // The mixed text holds CRLF, LF and CR once each and catches a save that makes
                // them uniform. The others double one ending to get an empty line and stop without
                // a final one, so with LF the text reads line, line, empty line, line.
                const std::string text = ending == "mixed" ? line + "\r\n" + line + "\n" + line + "\r" + line
                                                           : line + ending + line + ending + ending + line;
                const QByteArray bytes = (withBom ? bom : QByteArray()) + Encoded(text, sample.charset);
                SCOPED_TRACE(std::string(sample.charset) + (withBom ? " BOM " : " ") + ending);
                const QString path = Write(bytes);
                Opened opened(path);
                ASSERT_TRUE(opened.Load(QString::fromLatin1(sample.charset)));
                EXPECT_EQ(opened.Text().toStdString(), text);
                // The mark is counted but is not part of the text compared above; for UTF-8 it is
                // 3 bytes long.
                EXPECT_EQ(opened.doc.GetBomLength(), withBom ? bom.size() : 0);
                // Save() returns 1 when the file was written and 0 when it was not, as the tests
                // for refused and failed saves show.
                ASSERT_EQ(opened.doc.Save(), 1);
                EXPECT_EQ(TestSupport::ReadFile(path), bytes);
            }
        }
    }
}

// A document without a file holds whatever is typed and writes the set the settings name, else UTF-8
// without a mark, whatever the locale.
TEST_F(DocumentLoadSave, ANewDocumentWritesTheChosenSetElseUtf8WithoutAMark)
{
    struct Case {
        const char* setting;
        bool cLocale;
        const char* encoding;
        QByteArray bytes;
    };
    const QString typed = QStringLiteral("caf\u00e9 \u20ac");
    const QByteArray utf8 = typed.toUtf8();
    // An empty setting and an unknown one both lead to UTF-8 without a mark, also under the C
    // locale. UTF-16 brings its mark FF FE although the new document never had one. In
    // WINDOWS-1252 the e with acute is the byte E9 and the euro sign is 80.
    const Case cases[] = {
        {"", false, "UTF-8", utf8},
        {"", true, "UTF-8", utf8},
        {"no such set", false, "UTF-8", utf8},
        {"UTF-8", false, "UTF-8", utf8},
        {"UTF-16 Little Endian", false, "UTF-16LE", QByteArray("\xFF\xFE", 2) + Encoded(utf8.toStdString(), "UTF-16LE")},
        {"Western European (WINDOWS-1252)", false, "WINDOWS-1252", "caf\xe9 \x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Stays empty in most rows; where it is filled, the old locale returns at the end of that
        // round.
        std::optional<CLocale> locale;
        if (c.cLocale)
            locale.emplace();
        AppSettings settings;
        settings.newDoc.newDocEncoding = QString::fromLatin1(c.setting);
        SettingsScope scope(settings);
        Opened made(folder.filePath(QStringLiteral("new.txt")));
        // Nothing is loaded: the document is made untitled and gets an empty editor document, as a
        // new one does. The path is there just to give the save a target.
        made.doc.SetState(DocUntitled);
        made.doc.CreateEditorDocument();
        made.view.AttachDocument(made.doc);
        // The editor works in UTF-8 whatever set the file will be written in; the conversion
        // belongs to the save.
        EXPECT_EQ(made.view.Calls().CodePage(), Sci::SC_CP_UTF8);
        for (const QChar ch : typed) {
            // The key code is 0, so the text carried by the event is all the view can use, and
            // each character goes through the same path as real typing.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&made.view, &press);
        }
        EXPECT_EQ(made.Text(), utf8);
        EXPECT_EQ(made.doc.GetEncoding(), QString::fromLatin1(c.encoding));
        ASSERT_EQ(made.doc.Save(), 1);
        EXPECT_EQ(TestSupport::ReadFile(made.doc.GetPathName()), c.bytes);
    }
}

TEST_F(DocumentLoadSave, DetectionAndLineEndsOfTheFirstChunk)
{
    struct Case {
        QByteArray bytes;
        const char* encoding;
        int eol;
        int bomLength;
        QByteArray text;
    };
    // Longer than the first read of 524,288 bytes, so detection sees nothing but the letter a,
    // while the line ends and the other characters come later.
    const QByteArray asciiHead = QByteArray(600000, 'a') + "\r\nnaïve 漢字\r\n";
    const std::string japanese = "日本語のテキスト\nこんにちは world\n";
    // For the UTF-16 row the length 8 is given explicitly, because the text contains zero bytes.
    // It counts the mark, the letter a, CR and LF at two bytes each, and the editor then holds
    // three bytes of text.
    const Case cases[] = {
        // Empty: written as a new document is, in the new-document line ends (LF by default) and UTF-8; text
        // without a line end takes the new-document line ends too.
        {QByteArray(), "UTF-8", EolLf, 0, QByteArray()},
        {QByteArray("no line end"), "UTF-8", EolLf, 0, "no line end"},
        {QByteArray("\xEF\xBB\xBF" "a\nb\n"), "UTF-8", EolLf, 3, "a\nb\n"},
        {QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8), "UTF-16LE", EolCrLf, 2, "a\r\n"},
        // An ASCII first chunk with UTF-8 after it: every byte arrives.
        {asciiHead, "UTF-8", EolCrLf, 0, asciiHead},
        // 7-bit, so valid UTF-8 too: its escapes decide.
        {Encoded(japanese, "ISO-2022-JP"), "ISO-2022-JP", EolLf, 0, QByteArray::fromStdString(japanese)},
    };
    for (const Case& c : cases) {
        const QString path = Write(c.bytes);
        Opened opened(path);
        // No character set is named, so the document has to find it. The save at the end must
        // reproduce the input, including a file that was empty.
        ASSERT_TRUE(opened.Load(QString()));
        EXPECT_EQ(opened.doc.GetEncoding(), QString::fromLatin1(c.encoding));
        EXPECT_EQ(opened.doc.GetEolMode(), c.eol);
        EXPECT_EQ(opened.doc.GetBomLength(), c.bomLength);
        EXPECT_EQ(opened.Text(), c.text);
        ASSERT_EQ(opened.doc.Save(), 1);
        EXPECT_EQ(TestSupport::ReadFile(path), c.bytes);
    }
}

TEST_F(DocumentLoadSave, LineEndModeComesFromTheFirstLineEndWhereverItIs)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        int eol;
    };
    const QByteArray head(600000, 'a');
    const QByteArray chunk(524287, 'a'); // a line end at the end of the first 512 KiB read
    // The rows with the 524,287-byte head put a CR exactly at the end of the first read. Followed
    // by LF in the next read it has to count as CRLF; followed by a letter, or by the end of the
    // file, it is a lone CR. The decision therefore has to wait for the next byte.
    const Case cases[] = {
        {"LF after 600 KB", head + "\n", EolLf},
        {"CRLF after 600 KB", head + "\r\nb\n", EolCrLf},
        {"CR after 600 KB", head + "\rb", EolCr},
        {"CRLF cut by the first read", chunk + "\r\nb\n", EolCrLf},
        {"CR as the first read's last byte", chunk + "\rb\n", EolCr},
        {"CR as the file's last byte", chunk + "\r", EolCr},
        {"no line end at all: the new-document line ends", head, EolLf},
    };
    for (const Case& c : cases) {
        const QString path = Write(c.bytes);
        Opened opened(path);
        ASSERT_TRUE(opened.Load(QString())) << c.label;
        EXPECT_EQ(opened.doc.GetEolMode(), c.eol) << c.label;
        // The document's mode must also reach the view, since the editor uses its own setting for
        // newly typed lines.
        EXPECT_EQ(opened.view.SendEditor(Sci::SCI_GETEOLMODE), c.eol) << c.label;
    }
}

TEST_F(DocumentLoadSave, OnlyRegularFilesAreReadAndAFailureIsShownOnceWithItsReason)
{
    // A plain blocking open of a pipe for reading waits until someone opens it for writing. Nobody
    // does here, so a load that opened it without looking at its type would hang the test.
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = folder.filePath(QStringLiteral("socket"));
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    // The path field of a socket address has a fixed size. The strict comparison leaves room for a
    // final zero byte, which is already there because the structure starts out zeroed.
    ASSERT_LT(static_cast<std::size_t>(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), static_cast<std::size_t>(socketName.size()));
    // Binding is what creates the socket's entry in the folder; the socket needs no listen or
    // connect for this.
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const QString unreadable = Write("secret", QStringLiteral("unreadable.txt"));
    // No permission bits at all, so opening it gives EACCES to the unprivileged user.
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    // The folder lets the unprivileged user reach its files.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);

    struct Case {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {fifo, QStringLiteral("named pipe (FIFO)")},
        {socketPath, QStringLiteral("socket")},
        {QStringLiteral("/dev/null"), QStringLiteral("device")},
        {folder.path(), SystemText(EISDIR)},
        {unreadable, SystemText(EACCES)},
        {folder.filePath(QStringLiteral("missing.txt")), SystemText(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        TestSupport::MessageCapture capture;
        Opened opened(c.path);
        {
            // Covers just the load. The block ends before the checks, which run with the former
            // rights again.
            UnprivilegedFileAccess user;
            EXPECT_FALSE(opened.doc.LoadWithFallbacks(QStringLiteral("WINDOWS-1251")));
        }
        // The load is asked to try fallback character sets, and none of them can help when the
        // file cannot be opened. The single message shows that the failure is not reported once
        // per attempt.
        ASSERT_EQ(capture.Texts().size(), 1);
        const QString text = capture.Texts()[0];
        EXPECT_TRUE(text.startsWith("Failed to open the specified file:\n" + c.path + "\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
    }
    close(listener);
}

TEST_F(DocumentLoadSave, LoadingDoesNotDependOnTheLocale)
{
    const QByteArray bytes = kNoText;
    const QString path = Write(bytes);
    // Stays in force for loading, saving and the checks of both rounds.
    CLocale cLocale;
    // The same bytes are loaded once with detection and once as "ANSI" by name. Both must end in
    // "ANSI", with the bytes unchanged in the editor and no message shown.
    for (const QString& charset : {QString(), QStringLiteral("ANSI")}) {
        SCOPED_TRACE(charset.toStdString());
        TestSupport::MessageCapture capture;
        Opened opened(path);
        ASSERT_TRUE(opened.doc.LoadWithFallbacks(charset));
        EXPECT_EQ(capture.Texts(), QStringList());
        opened.view.AttachDocument(opened.doc);
        EXPECT_EQ(opened.doc.GetEncoding(), QStringLiteral("ANSI"));
        EXPECT_EQ(opened.Text(), bytes);
        ASSERT_EQ(opened.doc.Save(), 1);
        EXPECT_EQ(TestSupport::ReadFile(path), bytes);
    }
}

TEST_F(DocumentLoadSave, DetectedCharsetThatLaterBytesContradictGivesWay)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        // A list, because the bytes E9 and E8 stand for the same letters in WINDOWS-1252 and
        // ISO-8859-1, so either answer is right for the first row.
        QStringList encodings;
        QByteArray text;
    };
    const QByteArray head(600000, 'a');
    const QByteArray cut(524287, 'a'); // the first read ends inside a UTF-8 character
    // The first 512 KiB are plain ASCII in the first and third rows, so a first guess can be
    // contradicted only by the end of the file. In the second row the byte C3 ends the first read
    // and A9 starts the next, and that must not be taken for a contradiction.
    const Case cases[] = {
        {"Latin-1 after 600 KB of ASCII", head + "\ncaf\xE9 cr\xE8me\n",
         {QStringLiteral("WINDOWS-1252"), QStringLiteral("ISO-8859-1")}, head + "\ncafé crème\n"},
        {"UTF-8 across the first read's end", cut + "é\n", {QStringLiteral("UTF-8")}, cut + "é\n"},
        {"no text after 600 KB of ASCII", head + kNoText, {QStringLiteral("ANSI")}, head + kNoText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = Write(c.bytes);
        TestSupport::MessageCapture capture;
        Opened opened(path);
        ASSERT_TRUE(opened.Load(QString()));
        EXPECT_TRUE(c.encodings.contains(opened.doc.GetEncoding())) << opened.doc.GetEncoding().toStdString();
        EXPECT_EQ(opened.Text(), c.text);
        // Changing to another character set during detection is not a failure, so the user sees no
        // message.
        EXPECT_EQ(capture.Texts(), QStringList());
        ASSERT_EQ(opened.doc.Save(), 1);
        EXPECT_EQ(TestSupport::ReadFile(path), c.bytes);
    }
}

TEST_F(DocumentLoadSave, LargeVisibleDocumentShowsLoadProgress)
{
    // Each line is 1,024 bytes and there are 11,264 of them, which makes 11,534,336 bytes or 22
    // chunks of 524,288. This is where the 22 in "show 22" comes from.
    const QString path = Write(QByteArray(1023, 'x').append('\n').repeated(11 * 1024));
    struct RecordingProgress : NullLoadProgress {
        std::vector<std::string> calls;
        void Show(int maximum) override { calls.push_back("show " + std::to_string(maximum)); }
        void Step() override { calls.push_back("step"); }
        void Hide() override { calls.push_back("hide"); }
    } progress;
    const std::vector<std::string>& calls = progress.calls;
    {
        // The recorder is the progress service for this block only; its list of calls is read
        // after it has been uninstalled.
        ServiceScope<ILoadProgress> installed(progress);
        if (HiddenTextView == nullptr)
            CreateHiddenTextView();
        // Built directly and not through Opened, so no view is attached. The false makes it a
        // visible document, as in the test's name.
        CDocument visible(DocSaved, path, false);
        EXPECT_TRUE(visible.Load(QStringLiteral("UTF-8"), true));
    }
    ASSERT_EQ(calls.size(), 23u); // shown, a step for each of the 21 chunks after the first, hidden
    EXPECT_EQ(calls.front(), "show 22");
    EXPECT_EQ(calls.back(), "hide");
}

// A line far longer than a view can lay out at the pace of typing: a shown document holds it broken for
// reading and read-only, says so naming the file, and every save writes the file's bytes as they were.
TEST_F(DocumentLoadSave, ALongLineIsBrokenForReadingAndSavedByteForByte)
{
    // Grows until it passes the limit by at least one byte. The piece contains characters of two,
    // three and four bytes, so places to break the line have to be found among characters of
    // different lengths.
    std::string longLine;
    while (longLine.size() <= ReadingBreaks::kLongLine)
        longLine += "var s=\"Grüße 漢字 😀\";f(a,b);abcdefghijabcdefghijabcdefghijabcdefghij";
    struct Case {
        const char* charset;
        bool bom;
        const char* ending;
    };
    const Case cases[] = {{"UTF-8", false, "\n"}, {"UTF-8", true, "\r\n"}, {"UTF-16LE", true, "\r\n"}, {"GB18030", false, "\r"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + (c.bom ? " BOM" : ""));
        // Two long lines stand between two short ones, so the breaks added to the first must not
        // disturb finding and undoing those in the second.
        const std::string text = std::string("head") + c.ending + longLine + c.ending + longLine + c.ending + "tail";
        const QByteArray bytes = (c.bom ? CharsetTable::BomBytes(c.charset) : QByteArray()) + Encoded(text, c.charset);
        const QString path = Write(bytes, QStringLiteral("minified.js"));
        TestSupport::MessageCapture answers;
        Opened opened(path, false);
        ASSERT_TRUE(opened.Load(QString::fromLatin1(c.charset)));
        EXPECT_TRUE(opened.doc.IsBrokenForReading());
        EXPECT_TRUE(opened.view.Calls().ReadOnly());
        // One message for the whole file, although two of its lines are too long.
        ASSERT_EQ(answers.Texts().size(), 1);
        EXPECT_TRUE(answers.Texts().front().contains(path)) << qPrintable(answers.Texts().front());
        EXPECT_TRUE(answers.Texts().front().contains(QStringLiteral("Hex Mode")));
        // Measured in bytes from the start of a line to its end without the line end. The loop
        // stops at the first line that is too wide, since many more might follow.
        for (sptr_t line = 0; line < opened.view.GetLineCount(); ++line)
            ASSERT_LE(opened.view.Calls().LineEndPosition(line) - opened.view.PositionFromLine(line),
                      sptr_t(ReadingBreaks::kWidth)) << "line " << line;
        EXPECT_EQ(opened.doc.Save(), 1);
        EXPECT_EQ(TestSupport::ReadFile(path), bytes);
        const QString copy = folder.filePath(QStringLiteral("copy.js"));
        // A new path with the same document stands for saving under another name. The added breaks
        // must be left out there too, and the document stays broken for reading afterwards.
        opened.doc.SetPathName(copy);
        EXPECT_EQ(opened.doc.Save(), 1);
        EXPECT_EQ(TestSupport::ReadFile(copy), bytes);
        EXPECT_TRUE(opened.doc.IsBrokenForReading());

        // Text changed past the read-only state may have moved the added line feeds: not written.
        opened.view.Calls().SetReadOnly(false);
        opened.view.InsertText(0, QStringLiteral("typed"));
        // The refused save leaves the copy as the last good save wrote it.
        EXPECT_EQ(opened.doc.Save(), 0);
        EXPECT_EQ(TestSupport::ReadFile(copy), bytes);
        EXPECT_TRUE(answers.Texts().back().contains(QStringLiteral("was not written")));
    }
    // Nothing lays out the lines of a document that is never shown: it keeps them whole.
    Opened hidden(Write(QByteArray::fromStdString(longLine)));
    // Opened makes an invisible document unless told otherwise, so the same long line is kept in
    // one piece here, with no added line feeds.
    ASSERT_TRUE(hidden.Load(QStringLiteral("UTF-8")));
    EXPECT_FALSE(hidden.doc.IsBrokenForReading());
    EXPECT_EQ(hidden.Text().toStdString(), longLine);
}

TEST_F(DocumentLoadSave, CharacterCutByTheFirstChunkEnd)
{
    // The 524,288th byte is the first of a two-byte GB18030 character.
    const QByteArray bytes = QByteArray(524287, 'a') + Encoded("中文", "GB18030");
    const QString path = Write(bytes);
    Opened opened(path);
    ASSERT_TRUE(opened.Load(QStringLiteral("GB18030")));
    // The two bytes of the first character arrive in different reads. Converting each read on its
    // own would see an incomplete character, so the first byte has to be carried over to the next.
    EXPECT_TRUE(opened.Text().endsWith("中文"));
    ASSERT_EQ(opened.doc.Save(), 1);
    EXPECT_EQ(TestSupport::ReadFile(path), bytes);
}

TEST_F(DocumentLoadSave, InvalidBytesFailTheLoadAndTheFallbackKeepsThem)
{
    const QByteArray bytes("caf\xE9 \xAA end\r\n"); // 0xAA is no character of WINDOWS-1253
    const QString path = Write(bytes);
    {
        TestSupport::MessageCapture capture;
        Opened opened(path);
        // The byte E9 is a letter in WINDOWS-1253, so AA alone makes the load fail. One bad byte
        // is enough, and it is reported, not replaced.
        EXPECT_FALSE(opened.Load(QStringLiteral("WINDOWS-1253")));
        ASSERT_EQ(capture.Texts().size(), 1);
        EXPECT_TRUE(capture.Texts()[0].startsWith("Failed to open the file with character set: WINDOWS-1253!"));
    }
    TestSupport::MessageCapture capture;
    Opened opened(path);
    // The same request with fallbacks succeeds in some other set. Which one is left open; what
    // counts is that the save gives back the same bytes.
    ASSERT_TRUE(opened.doc.LoadWithFallbacks(QStringLiteral("WINDOWS-1253")));
    opened.view.AttachDocument(opened.doc);
    ASSERT_EQ(opened.doc.Save(), 1);
    EXPECT_EQ(TestSupport::ReadFile(path), bytes);
}

TEST_F(DocumentLoadSave, TextTheCharsetCannotHoldIsNeverWrittenUnasked)
{
    const QByteArray bytes = Encoded("Цена\n", "ISO-8859-5");
    // The file is written anew for each answer, so both rounds start from the same Cyrillic text.
    for (int answer : {Platform::IdNo, Platform::IdYes}) {
        const QString path = Write(bytes);
        Opened opened(path);
        ASSERT_TRUE(opened.Load(QStringLiteral("ISO-8859-5")));
        // The length counts bytes: the euro sign has three in UTF-8, which is what the editor
        // holds.
        opened.view.SendEditor(Sci::SCI_APPENDTEXT, 3, "€");
        opened.doc.SetModified(true);
        TestSupport::MessageCapture capture(answer);
        if (answer == Platform::IdNo) {
            // No leaves everything as it was: the file, the modified mark and, by that, the chance
            // to save again.
            EXPECT_EQ(opened.doc.Save(), 0);
            EXPECT_EQ(TestSupport::ReadFile(path), bytes);
            EXPECT_TRUE(opened.doc.IsModified());
            ASSERT_EQ(capture.Texts().size(), 1);
            // The loaded text ends with a line feed, so the appended sign is the first character
            // of the second line. Lines are counted from 1 in the message.
            EXPECT_TRUE(capture.Texts()[0].startsWith("Line 2 holds the character \"€\" (U+20ac)"))
                << capture.Texts()[0].toStdString();
        } else {
            EXPECT_EQ(opened.doc.Save(), 1);
            // Yes writes the whole text in UTF-8, the Cyrillic part included, and the document
            // takes UTF-8 as its encoding from then on.
            EXPECT_EQ(TestSupport::ReadFile(path), QByteArray("Цена\n€"));
            EXPECT_EQ(opened.doc.GetEncoding(), QStringLiteral("UTF-8"));
            EXPECT_FALSE(opened.doc.IsModified());
        }
    }
}

// A text read in a guessed set is never converted unasked: a character the set lacks asks whether to write the
// whole text, as shown, in UTF-8, and Enter keeps the file as it was.
TEST_F(DocumentLoadSave, SavingAGuessedSetWithItsDefaultAnswersKeepsTheFileBytes)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        const char* detected;
        const char* typed;
        QByteArray saved; // the file after the save, every question answered by its default
    };
    // The lone E9 makes the file invalid as UTF-8 although its other sequences are good. Read as
    // WINDOWS-1252, each byte is a character of its own, so writing the same set gives the old
    // bytes back.
    const QByteArray mixed("Hello w\xC3\xB6rld in UTF-8 with \xC3\xBC and \xC3\x9F, then a stray \xE9 byte here.\n"
                           "more text \xC3\xB6\n");
    // Each of the 500 lines mixes a good sequence with FF FE, a lead byte without its follower, an
    // encoded surrogate and a value above U+10FFFF. None of the bad ones is allowed in UTF-8.
    QByteArray broken;
    for (int i = 0; i < 500; ++i)
        broken += "ok line \xC3\xA9 then bad \xFF\xFE \xC3( \xED\xA0\x80 \xF4\x90\x80\x80 end\n";
    const QByteArray cyrillic = Encoded("Съешь же ещё этих мягких французских булок.\n", "ISO-8859-5");
    // In the first two rows the typed letter exists in WINDOWS-1252 and is added as the single
    // byte F6, not as the UTF-8 pair C3 B6. The last two type a character the set lacks, so the
    // file has to stay as it was.
    const Case cases[] = {
        {"UTF-8 with a stray byte, a Western letter typed", mixed, "WINDOWS-1252", "\u00f6", mixed + "\xF6"},
        {"UTF-8 with broken sequences, a Western letter typed", broken, "WINDOWS-1252", "\u00f6", broken + "\xF6"},
        {"UTF-8 with a stray byte, a letter Western lacks typed", mixed, "WINDOWS-1252", "\u0416", mixed},
        {"Cyrillic text, a sign the set lacks typed", cyrillic, "ISO-8859-5", "\u20ac", cyrillic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = Write(c.bytes);
        Opened opened(path);
        ASSERT_TRUE(opened.Load(QString()));
        // Stops the test if detection chose another set, since the bytes expected after the save
        // hold for this one only.
        ASSERT_EQ(opened.doc.GetEncoding(), QString::fromLatin1(c.detected));
        EXPECT_TRUE(opened.doc.IsCharsetGuessed());
        const QByteArray typed(c.typed);
        opened.view.SendEditor(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(typed.size()), typed.constData());
        opened.doc.SetModified(true);
        TestSupport::MessageCapture capture(TestSupport::MessageCapture::kDefaultButton);
        // An unchanged file in the table means that the save had to ask and that its default
        // answer declined. The return value, the modified mark and the number of messages all
        // follow from this.
        const bool asks = c.saved == c.bytes;
        EXPECT_EQ(opened.doc.Save(), asks ? 0 : 1);
        EXPECT_EQ(TestSupport::ReadFile(path), c.saved);
        EXPECT_EQ(opened.doc.IsModified(), asks);
        ASSERT_EQ(capture.Messages().size(), asks ? 1U : 0U);
        if (!asks)
            continue;
        const Platform::MessageBoxRequest& question = capture.Messages()[0];
        EXPECT_EQ(question.defaultButton, Platform::IdNo);
        EXPECT_TRUE(question.text.contains("writes the whole text as it is shown")) << question.text.toStdString();
        EXPECT_TRUE(question.text.contains("a guessed character set")) << question.text.toStdString();
        EXPECT_TRUE(question.text.endsWith("Save it as UTF-8 instead?"));
    }
}

TEST_F(DocumentLoadSave, FailedWriteKeepsTheDocumentModified)
{
    const QString path = Write("text");
    Opened opened(path);
    ASSERT_TRUE(opened.Load(QStringLiteral("UTF-8")));
    opened.doc.SetModified(true);
    // The folder "missing" does not exist, so the write cannot begin. The document was loaded from
    // a good path first, which separates a failed save from a failed load.
    opened.doc.SetPathName(folder.filePath("missing/file.txt"));
    TestSupport::MessageCapture capture;
    EXPECT_EQ(opened.doc.Save(), 0);
    EXPECT_TRUE(opened.doc.IsModified());
    ASSERT_EQ(capture.Texts().size(), 1);
    EXPECT_TRUE(capture.Texts()[0].startsWith("Cannot write file:\n" + folder.filePath("missing/file.txt")));
}

TEST_F(DocumentLoadSave, WriteCutShortKeepsTheOldFile)
{
    const QByteArray old(100, 'o');
    const QString path = Write(old);
    Opened opened(path);
    ASSERT_TRUE(opened.Load(QStringLiteral("UTF-8")));
    const QByteArray more(2000, 'n');
    opened.view.SendEditor(Sci::SCI_APPENDTEXT, static_cast<uptr_t>(more.size()), more.constData());
    opened.doc.SetModified(true);
    TestSupport::MessageCapture capture;
    // Starts as success, so the 0 checked later must come from the save itself.
    int saved = 1;
    {
        // The new text is 2,100 bytes and the limit 256, so the write begins and then breaks off.
        // The limit ends with the block and does not touch the checks.
        TestSupport::FileSizeLimit limit(256);
        saved = opened.doc.Save();
    }
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(opened.doc.IsModified());
    EXPECT_EQ(TestSupport::ReadFile(path), old);
    ASSERT_EQ(capture.Texts().size(), 1);
    EXPECT_TRUE(capture.Texts()[0].endsWith(SystemText(EFBIG))) << capture.Texts()[0].toStdString();
    // Hidden files are listed too, so a partly written helper file left beside the old one would
    // be noticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file.txt")});
}

TEST_F(DocumentLoadSave, SaveReplacesTheFileAndKeepsItsPermissions)
{
    const QString path = Write("old");
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    // Set before loading: read and write for the owner, read for the group, nothing for others. A
    // replacement created with default permissions would differ from this.
    QFile::setPermissions(path, permissions);
    Opened opened(path);
    ASSERT_TRUE(opened.Load(QStringLiteral("UTF-8")));
    opened.view.SendEditor(Sci::SCI_APPENDTEXT, 4, " new");
    ASSERT_EQ(opened.doc.Save(), 1);
    EXPECT_EQ(TestSupport::ReadFile(path), QByteArray("old new"));
    // Qt also reports what the current user may do, in separate bits that were not part of the
    // value set above. The mask leaves these out of the comparison.
    EXPECT_EQ(QFile::permissions(path) & 0x7077, permissions & 0x7077); // owner, group, others
}

TEST_F(DocumentLoadSave, TemporaryCopyIsPrivateAndLeavesTheDocumentAlone)
{
    const QString path = Write("<p>x</p>", "page.html");
    Opened opened(path);
    ASSERT_TRUE(opened.Load(QStringLiteral("UTF-8")));
    opened.doc.SetModified(true);
    // With these arguments Save() writes to a temporary file with the given extension instead of
    // the document's own path. The name is then available from GetTempPathName().
    ASSERT_EQ(opened.doc.Save(QString(), true, QStringLiteral("html")), 1);
    const QString copy = opened.doc.GetTempPathName();
    EXPECT_TRUE(copy.endsWith(".html"));
    EXPECT_EQ(TestSupport::ReadFile(copy), QByteArray("<p>x</p>"));
    // No rights for the group or for others, whatever the original file allows.
    EXPECT_EQ(QFile::permissions(copy) & 0x0077, 0);
    // The copy is not a save of the document, so the changes still count as unsaved.
    EXPECT_TRUE(opened.doc.IsModified());
    QFile::remove(copy);
}

TEST_F(DocumentLoadSave, TemporaryCopiesGoWithTheNextCopyAndWithTheDocument)
{
    const QString path = Write("<p>x</p>", "page.html");
    // Lives outside the block so that the path can still be checked once the document is gone.
    QString second;
    {
        Opened opened(path);
        ASSERT_TRUE(opened.Load(QStringLiteral("UTF-8")));
        ASSERT_EQ(opened.doc.Save(QString(), true, QStringLiteral("html")), 1);
        const QString first = opened.doc.GetTempPathName();
        ASSERT_EQ(opened.doc.Save(QString(), true, QStringLiteral("html")), 1);
        second = opened.doc.GetTempPathName();
        EXPECT_NE(first, second);
        // Making the second copy removes the first, so a document has at most one at a time. The
        // document's own file is untouched when the last copy goes with it.
        EXPECT_FALSE(QFile::exists(first));
        EXPECT_TRUE(QFile::exists(second));
    }
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace

TEST_F(DocumentLoadSave, LoadAndSaveGoThroughTheFileAccessAndAFailedWriteLosesNothing)
{
    // Created before the document, so it is still the file access when the document is destroyed.
    MemoryFiles memory;
    const QString path = QStringLiteral("/held/in/memory.txt");
    memory.files[path] = "first\n";
    Opened opened(path);
    ASSERT_TRUE(opened.Load(QString()));
    EXPECT_EQ(opened.Text(), QByteArray("first\n"));
    // The size is what Stat() of the held file gives: five letters and a line feed.
    EXPECT_EQ(opened.doc.GetFileSize(), 6);

    opened.view.SendEditor(Sci::SCI_APPENDTEXT, 6, "second");
    opened.doc.SetModified(true);
    ASSERT_EQ(opened.doc.Save(), 1);
    EXPECT_EQ(memory.files[path], QByteArray("first\nsecond"));
    EXPECT_FALSE(opened.doc.IsModified());

    opened.view.SendEditor(Sci::SCI_APPENDTEXT, 5, "third");
    opened.doc.SetModified(true);
    // Set after a first good save. Opening and writing still work, and the failure comes at the
    // commit, the last point at which a save can go wrong.
    memory.commitFailure = QStringLiteral("Disk quota exceeded");
    TestSupport::MessageCapture capture;
    EXPECT_EQ(opened.doc.Save(), 0);
    EXPECT_TRUE(opened.doc.IsModified());
    // The editor keeps all three parts while the held file has two, so nothing typed is lost and
    // the save can be repeated.
    EXPECT_EQ(opened.Text(), QByteArray("first\nsecondthird"));
    EXPECT_EQ(memory.files[path], QByteArray("first\nsecond"));
    EXPECT_EQ(capture.Texts(), QStringList{"Cannot write file:\n" + path + "\nDisk quota exceeded"});
}

TEST_F(DocumentLoadSave, NameThatIsNotUtf8OpensAndSavesInPlace)
{
    // The byte E9 followed by a space and the byte FF are both invalid in UTF-8. The name is put
    // together from bytes because a QString made in the usual way could not lead back to them.
    const QByteArray folderBytes = QFile::encodeName(folder.path());
    const QByteArray nameBytes = folderBytes + "/caf\xE9 \xFF.txt"; // Latin-1 bytes
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const auto removeFile = qScopeGuard([&nameBytes] { ::unlink(nameBytes.constData()); });
    // O_EXCL makes the call fail if the name exists, so the test is sure to start from a file it
    // made itself.
    const int fd = ::open(nameBytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "old\n", 4), 4);
    ::close(fd);

    const QString path = FileNameFromBytes(nameBytes);
    Opened opened(path);
    ASSERT_TRUE(opened.Load(QString()));
    EXPECT_EQ(opened.Text(), QByteArray("old\n"));
    EXPECT_EQ(opened.doc.GetFileSize(), 4);
    // The result is 0 when the file on disk is as the document knows it. It is asked again after
    // the save, where a check under a wrongly converted name would not find the file.
    EXPECT_EQ(opened.doc.CheckFileOnDisk(), 0);

    opened.view.SendEditor(Sci::SCI_APPENDTEXT, 3, "new");
    ASSERT_EQ(opened.doc.Save(), 1);
    QFile saved;
    // Opened by its bytes and handed over as a descriptor, since QFile would have to encode the
    // name itself. The flag makes QFile close the descriptor.
    ASSERT_TRUE(saved.open(::open(nameBytes.constData(), O_RDONLY), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    EXPECT_EQ(saved.readAll(), QByteArray("old\nnew"));
    EXPECT_EQ(opened.doc.CheckFileOnDisk(), 0);

    // Saved in place: the folder still holds that one name and nothing beside it.
    std::vector<QByteArray> names;
    // The folder is read through the C library to get the names as raw bytes, which are then
    // compared without any conversion.
    DIR* dir = ::opendir(folderBytes.constData());
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    EXPECT_EQ(names, std::vector<QByteArray>{QByteArray("caf\xE9 \xFF.txt")});
}
