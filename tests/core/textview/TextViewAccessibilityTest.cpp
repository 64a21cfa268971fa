// A text view tells an assistive tool its text while one listens, and no longer once none does.
#include "tests/support/ViewOnDocument.h"

#include <QAccessible>
#include <QAccessibleInterface>

namespace {

using Sci = QsciScintillaBase;
using TextViewAccessibility = ViewOnDocument;

// The view's interface as a tool would ask for it; null when it does not tell the text.
QAccessibleTextInterface* TextOf(CTextEditView& view)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
    return iface != nullptr ? iface->textInterface() : nullptr;
}

struct ToolListening {
    ToolListening() { QAccessible::setActive(true); }
    ~ToolListening() { QAccessible::setActive(false); }
    ToolListening(const ToolListening&) = delete;
    ToolListening& operator=(const ToolListening&) = delete;
};

TEST_F(TextViewAccessibility, TextReachesAToolOnlyWhileOneListens)
{
    view.SendEditor(Sci::SCI_SETTEXT, 0, reinterpret_cast<sptr_t>("d\xC3\xA9j\xC3\xA0 vu\nsecond"));
    view.show();
    EXPECT_EQ(TextOf(view), nullptr);
    {
        // The view was shown before the tool started listening: its interface is made again.
        ToolListening tool;
        QAccessibleTextInterface* text = TextOf(view);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), 14);
        EXPECT_EQ(text->text(0, 7), QStringLiteral(u"d\u00e9j\u00e0 vu"));
        EXPECT_EQ(text->text(8, 14), QStringLiteral(u"second"));
    }
    EXPECT_EQ(TextOf(view), nullptr);
}

} // namespace
