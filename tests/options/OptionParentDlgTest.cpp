// The options dialog frame with recording pages: the remembered page, and which pages store and cancel.
#include "options/OptionParentDlg.h"

#include "core/services/Registries.h"
#include "core/settings/AppSettings.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using TestSupport::ReadFile;
using TestSupport::TempAppFolder;
using TestSupport::WriteFile;

namespace {

// Appends "<event><number>" to a shared journal.
class RecordingPage : public IOptionsPage {
public:
    RecordingPage(QString caption, OptionsPagePlace place, QStringList& journal, bool changes = true)
        : m_caption(std::move(caption)), m_place(place), m_journal(journal), m_changes(changes)
    {
    }
    QString Caption() const override { return m_caption; }
    OptionsPagePlace Place() const override { return m_place; }
    QWidget* Build(QWidget* parent) override
    {
        m_journal << QStringLiteral("build%1").arg(m_place.number);
        return new QWidget(parent);
    }
    void Apply() override { m_journal << QStringLiteral("apply%1").arg(m_place.number); }
    void Cancel() override { m_journal << QStringLiteral("cancel%1").arg(m_place.number); }
    bool HasChanges() const override { return m_changes; }

private:
    QString m_caption;
    OptionsPagePlace m_place;
    QStringList& m_journal;
    bool m_changes;
};

class OptionParentDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        COptionParentDlg::SetLastOptionPage(1);
        const char* captions[] = {"General", "Text Editor", "Color and Font", "Keyboard", "Hex Editor"};
        const OptionsPagePlace places[] = {{1, 0, 1}, {2, 0, 2}, {14, 2, 1}, {9, 0, 9}, {8, 0, 8}};
        for (size_t i = 0; i < std::size(places); ++i) {
            m_pages.push_back(std::make_unique<RecordingPage>(QString::fromLatin1(captions[i]), places[i], m_journal));
            m_registrations.push_back(
                std::make_unique<Registration<IOptionsPage>>(Registries::OptionsPages(), *m_pages.back()));
        }
    }
    void TearDown() override
    {
        m_registrations.clear();
        COptionParentDlg::SetLastOptionPage(1);
    }

    QStringList m_journal;
    std::vector<std::unique_ptr<RecordingPage>> m_pages;
    std::vector<std::unique_ptr<Registration<IOptionsPage>>> m_registrations;
};

} // namespace

TEST_F(OptionParentDlgTest, OpensOnTheRequestedOrRememberedPage)
{
    struct Case { int request; int visit; int expectedNext; };
    // Each opening asks for a page, the user then visits another; the next opening with 0 follows.
    const Case cases[] = {
        {0, 0, 1},    // first opening of the run: General
        {0, 9, 9},    // left on Keyboard: reopens there
        {8, 0, 8},    // the hex opener shows Hex Editor and it is remembered
        {0, 1, 1},
        {14, 0, 14},  // a page under a group
    };
    for (const Case& c : cases) {
        {
            COptionParentDlg dialog(c.request);
            dialog.Create();
            if (c.request != 0) {
                EXPECT_EQ(dialog.CurrentPage()->Place().number, c.request);
            }
            if (c.visit != 0) {
                ASSERT_TRUE(dialog.ShowPageByNumber(c.visit));
            }
            // The one tab is titled with the tree text of the page shown.
            EXPECT_EQ(dialog.TabText(), dialog.Tree()->currentItem()->text(0));
            EXPECT_EQ(dialog.TabText(), dialog.CurrentPage()->Caption());
            dialog.DispatchCommand(Win32xx::IDCANCEL);
        }
        COptionParentDlg next(0);
        next.Create();
        EXPECT_EQ(next.CurrentPage()->Place().number, c.expectedNext) << c.request << "/" << c.visit;
        next.DispatchCommand(Win32xx::IDCANCEL);
    }
}

TEST_F(OptionParentDlgTest, OnlyShownPagesStoreAndCancelInASoundOrder)
{
    COptionParentDlg dialog(0);
    dialog.Create();
    dialog.ShowPageByNumber(9);
    dialog.ShowPageByNumber(2);
    dialog.ShowPageByNumber(9);  // shown again: not built again
    EXPECT_EQ(m_journal, (QStringList{"build1", "build9", "build2"}));
    m_journal.clear();

    // Apply stores in page-number order and leaves the dialog open.
    dialog.DispatchCommand(COptionParentDlg::kApplyId);
    EXPECT_EQ(m_journal, (QStringList{"apply1", "apply2", "apply9"}));
    EXPECT_TRUE(dialog.IsWindow());
    m_journal.clear();

    // Cancel undoes the last shown first, so the first shown page (General) has the last word.
    dialog.DispatchCommand(Win32xx::IDCANCEL);
    EXPECT_EQ(m_journal, (QStringList{"cancel2", "cancel9", "cancel1"}));
    EXPECT_FALSE(dialog.IsWindow());
}

TEST_F(OptionParentDlgTest, OkWithoutChangesWritesNothing)
{
    TempAppFolder folder;
    // Written in a form the writer would not produce, so any save shows.
    const QByteArray config = "<?xml version=\"1.0\" ?>\n<Configurations>   <ConfMain><Misc mruSize=\"3\" /></ConfMain></Configurations>\n";
    ASSERT_TRUE(WriteFile(folder.FilePath("config.xml"), config));
    AppSettings settings;
    SettingsScope scope(settings);
    ASSERT_TRUE(settings.LoadConfig());

    for (const bool changes : {false, true}) {
        std::vector<std::unique_ptr<Registration<IOptionsPage>>> quiet;
        std::vector<std::unique_ptr<RecordingPage>> pages;
        pages.push_back(std::make_unique<RecordingPage>("General", OptionsPagePlace{1, 0, 1}, m_journal, changes));
        quiet.push_back(std::make_unique<Registration<IOptionsPage>>(Registries::OptionsPages(), *pages.back()));
        COptionParentDlg dialog(0);
        dialog.Create();
        dialog.DispatchCommand(Win32xx::IDOK);
        EXPECT_EQ(ReadFile(folder.FilePath("config.xml")) == config, !changes) << changes;
    }
}
