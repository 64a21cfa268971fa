// Previews: which file a preview shows, browsers started without a shell, and the real preview pane.
#include "frame/preview/HtmlPreview.h"

#include "frame/preview/MyWebView.h"
#include "frame/preview/PreviewModule.h"
#include "platform/FileNameBytes.h"
#include "platform/WriteFileAtomically.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"
#include "tests/support/ViewOnDocument.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Checks which file and base folder a preview uses, what a browser is started with, and how the
// preview pane loads pages or reports that its module is missing. A saved document is previewed
// from its own path, a modified one from a copy of its text, and such a copy needs the document's
// folder to find relative images. The fixture supplies a document with a view for the first tests;
// the pane tests make their own documents and folders. Page loads and script answers arrive later,
// through a signal or a callback, so the tests wait for a variable to change before they check the
// result.
class PreviewFileTest : public ViewOnDocument {
protected:
    PreviewFileTest() : ViewOnDocument(QStringLiteral("/nowhere/page.html")) {}
};

TEST_F(PreviewFileTest, ASavedDocumentShowsItsFileAModifiedOneAPrivateCopy)
{
    doc.SetState(DocSaved);
    EXPECT_EQ(PreviewFile(doc), "/nowhere/page.html");
    EXPECT_EQ(PreviewBaseFolder(doc), "/nowhere");
    view.SetText(QStringLiteral("<p>unsaved</p>"));
    doc.SetModified(true);
    // The copy is made from the text in the view, not from the file on disk, and keeps the .html
    // ending.
    const QString copy = PreviewFile(doc);
    EXPECT_TRUE(copy.endsWith(".html"));
    EXPECT_EQ(TestSupport::ReadFile(copy), QByteArray("<p>unsaved</p>"));
    // In Qt's permission flags 0x0070 is the group and 0x0007 everyone else, so 0 here means that
    // neither may read, write or execute. The folder of the copy is held to the same rule.
    EXPECT_EQ(QFile::permissions(copy) & 0x0077, 0);
    EXPECT_EQ(QFileInfo(QFileInfo(copy).path()).permissions() & 0x0077, 0);
    // Writing the copy is not a save: the document must still count as modified.
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PreviewFileTest, BrowsersGetTheFileAsOneUrlArgument)
{
    const QString hostile = QStringLiteral("/tmp/a\" --new-window $(id) 'x'.html");
    CDocument saved(DocSaved, hostile, true);
    QStringList started;
    // Records the program and its arguments in one flat list instead of starting anything, so one
    // start with one argument gives exactly two entries.
    const ProcessStarter previous = SetProcessStarter([&](const QString& program, const QStringList& arguments, const QString&) {
        started << program << arguments;
        return true;
    });
    EXPECT_TRUE(PreviewInBrowser(saved, BrowserItem{"Fire Fox", "/opt/my browser/firefox"}));
    // A browser without a path is refused before the starter is called; the count of two below
    // would show an extra start.
    EXPECT_FALSE(PreviewInBrowser(saved, BrowserItem{"Nothing", ""}));
    // Put back before the first ASSERT, which would leave the test on failure with a starter still
    // referring to the local list.
    SetProcessStarter(previous);
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0], "/opt/my browser/firefox");
    EXPECT_EQ(QUrl(started[1]).toLocalFile(), hostile);
    EXPECT_TRUE(started[1].startsWith("file:///"));
}

// Loads a page into the pane and reads how wide its first image turned out (0: not loaded).
int FirstImageWidth(CMyWebView& pane)
{
    // -1 means that no answer has come yet. The script answers -2 for a page without images, so
    // that case ends the wait too.
    int width = -1;
    // The pane must have its module, since Browser() is null without it.
    pane.Browser()->RunJavaScript(QStringLiteral("document.images.length ? document.images[0].naturalWidth : -2"),
                                  [&width](const QVariant& v) { width = v.toInt(); });
    EXPECT_TRUE(UiWait::Until([&width] { return width != -1; }));
    return width;
}

TEST(MyWebViewTest, PagesAndCopiesFindTheirRelativeImages)
{
    // The site's folder and page by their bytes: names that are not UTF-8 are the same files to the page.
    const struct {
        QByteArray site;
        QByteArray page;
    } cases[] = {{"site", "page.html"}, {"site\xff\xfe", "page\xff.html"}};
    for (const auto& [siteName, pageName] : cases) {
        QTemporaryDir root;
        const QString site = root.path() + u'/' + FileNameFromBytes(siteName);
        const QString pagePath = site + u'/' + FileNameFromBytes(pageName);
        // Made with mkdir from the name's bytes, so that the second case gets a folder whose name
        // really is not UTF-8.
        ASSERT_EQ(::mkdir(FileNameToBytes(site).constData(), 0700), 0);
        // QTemporaryDir cannot remove names that are not UTF-8.
        const auto removeSite = qScopeGuard([&site, &pagePath] {
            // The two files go before the folder, because remove deletes a directory only when it
            // is empty. The guard is declared after root and so runs before root removes itself.
            for (const QString& path : {site + QStringLiteral("/dot.png"), pagePath, site})
                ::remove(FileNameToBytes(path).constData());
        });
        // The width of 7 is what the page must report later; it differs from 0 for an image not
        // loaded and from the two negative marks.
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer png;
        ASSERT_TRUE(png.open(QIODevice::WriteOnly) && image.save(&png, "PNG"));
        ASSERT_TRUE(Platform::WriteFileAtomically(site + QStringLiteral("/dot.png"), png.data()).Ok());
        const QByteArray page = "<html><body><img src=\"dot.png\"></body></html>";
        ASSERT_TRUE(Platform::WriteFileAtomically(pagePath, page).Ok());
        // This folder holds the copy but no dot.png, so the image can be found only through the
        // site folder passed to ShowCopy.
        QTemporaryDir elsewhere;
        ASSERT_TRUE(TestSupport::WriteFile(elsewhere.filePath("copy.html"), page));

        CDocument doc(DocSaved, pagePath, true);
        CMyWebView pane(&doc);
        pane.resize(400, 300);
        bool loaded = false;
        // Stores the result, not just the end of the load: a load that fails leaves loaded false
        // and the wait runs out.
        QObject::connect(&pane, &CMyWebView::loadDone, [&loaded](bool ok) { loaded = ok; });
        pane.ShowFile(doc.GetPathName());
        ASSERT_TRUE(UiWait::Until([&loaded] { return loaded; })) << siteName.toStdString();
        EXPECT_EQ(FirstImageWidth(pane), 7) << siteName.toStdString();
        EXPECT_EQ(pane.GetStatusText(), "Done");
        // A page without a title of its own is named after the document.
        ASSERT_TRUE(UiWait::Until([&pane] { return !pane.GetTitle().isEmpty(); }));
        EXPECT_EQ(pane.GetTitle(), doc.GetFileName()) << pane.GetTitle().toStdString();

        // The connection stays in place for the second load, so the flag is reset first; otherwise
        // the wait would end at once on the first result.
        loaded = false;
        pane.ShowCopy(elsewhere.filePath("copy.html"), site, QStringLiteral("UTF-8"));
        ASSERT_TRUE(UiWait::Until([&loaded] { return loaded; }));
        EXPECT_EQ(FirstImageWidth(pane), 7) << siteName.toStdString();
    }
}

TEST(PreviewModuleTest, AMissingOrBrokenModuleIsRefusedWithAReason)
{
    QTemporaryDir empty;
    QTemporaryDir broken;
    // A file with the module's name but plain text as content gets past the search and fails when
    // it is loaded, which gives the second reason.
    ASSERT_TRUE(TestSupport::WriteFile(broken.filePath(PreviewModuleFileName()), "not a library"));
    const struct {
        QString folder;
        const char* reason;
    } cases[] = {
        {empty.path(), "module is missing"},
        {broken.path(), "module cannot be loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const PreviewModule module = LoadPreviewModule(c.folder);
        EXPECT_EQ(module.create, nullptr);
        EXPECT_TRUE(module.error.contains(QLatin1String(c.reason))) << module.error.toStdString();
    }
    // The program's own module must load, or the pane tests that show a page could not work.
    EXPECT_NE(ProgramPreviewModule().create, nullptr) << ProgramPreviewModule().error.toStdString();
}

TEST(MyWebViewTest, WithoutTheModuleThePaneSaysSoAndStaysEmpty)
{
    QTemporaryDir empty;
    // The pane gets a pointer to this result, so it is declared first and outlives the pane.
    const PreviewModule missing = LoadPreviewModule(empty.path());
    CDocument doc(DocSaved, empty.filePath("page.html"), true);
    CMyWebView pane(&doc, &missing);
    TestSupport::MessageCapture messages;
    // The page is never written to disk: without a module there is nothing to load it.
    pane.Navigate(QUrl::fromLocalFile(empty.filePath("page.html")));
    pane.GoBack();
    pane.Refresh();
    pane.TriggerPageAction(IPreviewBrowser::PageAction::Copy);
    // One message for the page asked for; commands on the missing page do nothing.
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains(QLatin1String("HTML preview module is missing")));
    EXPECT_FALSE(pane.CanGoBack());
    EXPECT_EQ(pane.Browser(), nullptr);
}

} // namespace
