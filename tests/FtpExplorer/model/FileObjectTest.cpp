// The remote tree node: names from paths, children, types and sorting.
#include "FtpExplorer/model/FileObject.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Counts destructions, so the test sees which nodes a clear destroyed.
struct CountedNode : FileObject {
    // The counter is held by reference and must outlive the node.
    explicit CountedNode(const QString& nodePath, int& deaths) : FileObject(nodePath), m_deaths(deaths) {}
    ~CountedNode() override { ++m_deaths; }
    int& m_deaths;
};

std::unique_ptr<FileObject> Node(const QString& name, int type)
{
    // The folder part is there because GetName() takes what follows the last slash.
    auto node = std::make_unique<FileObject>(QStringLiteral("/d/") + name);
    node->SetType(type);
    return node;
}

} // namespace

TEST(FileObject, NameComesFromTheLastPathComponent)
{
    // The edge cases: a path ending in a slash is named "/", and one without any slash has an
    // empty name.
    const struct { const char* path; const char* name; } cases[] = {
        {"/", "/"}, {"/a/b.txt", "b.txt"}, {"/a/", "/"}, {"abc", ""}, {"/a b/c d", "c d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileObject(QString::fromUtf8(c.path)).GetName(), QString::fromUtf8(c.name)) << c.path;
}

TEST(FileObject, NewNodeAndTypes)
{
    FileObject node(QStringLiteral("/x"));
    EXPECT_EQ(node.GetSize(), -1);
    EXPECT_EQ(node.GetChildCount(), 0);
    EXPECT_EQ(node.GetParent(), nullptr);
    EXPECT_FALSE(node.needsListing);
    EXPECT_EQ(node.GetCreationTime(), node.GetLastWriteTime());
    EXPECT_EQ(node.GetCreationTime(), node.GetLastAccessTime());
    const struct { int type; bool directory; bool link; } cases[] = {
        {FileObject::File, false, false}, {FileObject::Directory, true, false},
        {FileObject::LinkToFile, false, true}, {FileObject::LinkToDirectory, true, true},
    };
    // One node goes through all the types in turn, so needsListing must also be cleared again:
    // true for Directory, then false for LinkToFile.
    for (const auto& c : cases) {
        EXPECT_EQ(node.SetType(c.type), c.directory);
        EXPECT_EQ(node.needsListing, c.directory) << c.type;
        EXPECT_EQ(node.IsLink(), c.link) << c.type;
    }
}

TEST(FileObject, ChildrenAreOwnedAndRemovedOnlyWhenTheirs)
{
    // Declared before the root, so it is still alive when the root destroys any children left.
    int deaths = 0;
    FileObject root(QStringLiteral("/"));
    auto first = std::make_unique<CountedNode>(QStringLiteral("/a"), deaths);
    // Taken before the move: AddChild takes over the ownership, but the node stays at the same
    // address.
    FileObject* a = first.get();
    root.AddChild(std::move(first));
    root.AddChild(std::make_unique<CountedNode>(QStringLiteral("/b"), deaths));
    EXPECT_EQ(a->GetParent(), &root);
    EXPECT_EQ(root.GetChildCount(), 2);

    // This node lives on the stack and has no parent, so RemoveChild must refuse it with -1 and
    // not delete it, even when asked to destroy.
    FileObject stranger(QStringLiteral("/s"));
    EXPECT_EQ(root.RemoveChild(&stranger, true), -1);
    EXPECT_EQ(root.GetChildCount(), 2);

    // Destroys the node, so the pointer must not be used after this line.
    EXPECT_EQ(root.RemoveChild(a, true), 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(root.GetChildCount(), 1);

    // With false the children are handed to the caller alive: the list holds only /b and the count
    // of deaths stays at 1.
    FileObjectList kept = root.ClearChildren(false);
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(kept.size(), 1u);
    // The same node goes back in, so clearing with true destroys it and brings the count to 2.
    root.AddChild(std::move(kept.front()));
    (void)root.ClearChildren(true);
    EXPECT_EQ(deaths, 2);
}

TEST(FileObject, SortPutsFoldersFirstThenNamesIgnoringCase)
{
    // Sets the default for the whole process, so a comparison that follows the locale does not
    // depend on the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FileObject root(QStringLiteral("/d"));
    root.AddChild(Node(QStringLiteral("b.txt"), FileObject::File));
    root.AddChild(Node(QStringLiteral("A"), FileObject::Directory));
    root.AddChild(Node(QStringLiteral("c"), FileObject::LinkToDirectory));
    root.AddChild(Node(QStringLiteral("a.txt"), FileObject::File));
    root.AddChild(Node(QStringLiteral("B.md"), FileObject::LinkToFile));
    root.SortChildren();
    QStringList order;
    for (int i = 0; i < root.GetChildCount(); ++i)
        order << root.GetChild(i)->GetName();
    // The link to a folder sorts among the folders and the link to a file among the files. By
    // character codes B.md would come before a.txt, as 'B' is 0x42 and 'a' 0x61; ignoring case
    // puts it between a.txt and b.txt.
    EXPECT_EQ(order, (QStringList{"A", "c", "a.txt", "B.md", "b.txt"}));
}
