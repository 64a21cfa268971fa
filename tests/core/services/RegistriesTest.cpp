// The registries: options pages in the dialog's tree order, a registration putting back what it replaced,
// and output lines reaching the registered sinks.
#include "core/services/Registries.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RecordingPage : public IOptionsPage {
public:
    RecordingPage(QString caption, OptionsPagePlace place) : m_caption(std::move(caption)), m_place(place) {}
    QString Caption() const override { return m_caption; }
    OptionsPagePlace Place() const override { return m_place; }
    QWidget* Build(QWidget* parent) override { return new QWidget(parent); }
    void Apply() override { ++applied; }
    void Cancel() override { ++cancelled; }

    int applied = 0;
    int cancelled = 0;

private:
    QString m_caption;
    OptionsPagePlace m_place;
};

// Each page written as caption and depth, in the walk's order.
QStringList Walk()
{
    QStringList walk;
    for (const Registries::OptionsPageEntry& entry : Registries::OptionsPagesInTreeOrder())
        walk << QStringLiteral("%1:%2").arg(entry.page->Caption()).arg(entry.depth);
    return walk;
}

// Takes the program's own pages out of the registry while alive, then puts them back.
class ProgramPagesAside {
public:
    ProgramPagesAside() : m_pages(Registries::OptionsPages().Items())
    {
        for (IOptionsPage* page : m_pages)
            Registries::OptionsPages().Remove(*page);
    }
    ~ProgramPagesAside()
    {
        for (IOptionsPage* page : m_pages)
            Registries::OptionsPages().Add(*page);
    }
    ProgramPagesAside(const ProgramPagesAside&) = delete;
    ProgramPagesAside& operator=(const ProgramPagesAside&) = delete;

private:
    std::vector<IOptionsPage*> m_pages;
};

TEST(OptionsPageRegistry, WalksPagesDepthFirstWithSiblingsInOrder)
{
    const ProgramPagesAside aside;
    // Registered out of tree order; "Lost" names a parent that is not there, 20 and 21 are each other's.
    const struct {
        const char* caption;
        OptionsPagePlace place;
    } rows[] = {
        {"Display", {3, 2, 1}}, {"Editor", {2, 0, 2}},  {"General", {1, 0, 1}}, {"Colors", {4, 2, 0}},
        {"Lexer", {5, 3, 0}},   {"Lost", {6, 99, 3}},   {"LoopA", {20, 21, 5}}, {"LoopB", {21, 20, 4}},
    };
    std::vector<std::unique_ptr<RecordingPage>> pages;
    std::vector<std::unique_ptr<Registration<IOptionsPage>>> registered;
    for (const auto& row : rows) {
        pages.push_back(std::make_unique<RecordingPage>(QString::fromUtf8(row.caption), row.place));
        registered.push_back(std::make_unique<Registration<IOptionsPage>>(Registries::OptionsPages(), *pages.back()));
    }
    EXPECT_EQ(Walk(), QStringList({"General:0", "Editor:0", "Colors:1", "Display:1", "Lexer:2", "Lost:0", "LoopB:0",
                                   "LoopA:1"}));

    // A page registered under a taken number stands in its place until its registration ends.
    RecordingPage display(QStringLiteral("Display 2"), {3, 2, 1});
    {
        const Registration<IOptionsPage> replacing(Registries::OptionsPages(), display);
        EXPECT_EQ(Walk().mid(3, 2), QStringList({"Display 2:1", "Lexer:2"}));
        EXPECT_EQ(Registries::OptionsPages().Find(3), &display);
    }
    EXPECT_EQ(Registries::OptionsPages().Find(3), pages[0].get());
    registered.clear();
    EXPECT_TRUE(Walk().isEmpty());
}

class RecordingSink : public IOutputSink {
public:
    void WriteLine(const QString& text, int style) override { lines << QStringLiteral("%1 %2").arg(style).arg(text); }
    QStringList lines;
};

TEST(OutputSinkRegistry, EveryRegisteredSinkGetsEachLine)
{
    RecordingSink first, second;
    {
        const Registration<IOutputSink> one(Registries::OutputSinks(), first);
        const Registration<IOutputSink> two(Registries::OutputSinks(), second);
        Registries::WriteOutputLine(QStringLiteral("started"), 43);
    }
    Registries::WriteOutputLine(QStringLiteral("after"), 40);
    EXPECT_EQ(first.lines, QStringList({"43 started"}));
    EXPECT_EQ(second.lines, first.lines);
}

} // namespace
