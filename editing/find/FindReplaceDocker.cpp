// The Find Replace panel.
#include "editing/find/FindReplaceDocker.h"

#include "editing/find/TextFindDlg.h"
#include "editing/find/TextFindInDirDlg.h"
#include "editing/find/TextReplaceDlg.h"

namespace {

// Builds the panel's pages on demand and switches between them in one stacked widget inside a
// scroll area. ShowPage is the way in: it looks up the page's slot, calls MakePage if the slot is
// empty, and brings the page to the front. Hex pages come from a maker shared by the whole
// program, which has to be set before they can be shown.
CFindReplaceDockContainer::HexPageMaker& HexMaker()
{
    static CFindReplaceDockContainer::HexPageMaker maker;
    return maker;
}

constexpr int kFindReplaceIcon = 170;

} // namespace

void CFindReplaceDockContainer::SetHexPageMaker(HexPageMaker maker)
{
    HexMaker() = std::move(maker);
}

CFindReplaceDockContainer::CFindReplaceDockContainer()
{
    SetTabText(QStringLiteral("Find Replace"));
    SetDockCaption(QStringLiteral("Find Replace"));
    SetTabIcon(kFindReplaceIcon);
    m_scroll.setWidgetResizable(true);
    m_scroll.setFrameShape(QFrame::NoFrame);
    // setWidget makes m_scroll the parent of m_stack, though both are members. m_stack must stay
    // declared after m_scroll: it is then destroyed first and leaves its parent, which would
    // otherwise delete it.
    m_scroll.setWidget(&m_stack);
    SetView(&m_scroll);
    ShowPage(FindPage);
}

QWidget* CFindReplaceDockContainer::GetPage(int page) const
{
    return page >= 0 && page < PageCount ? m_pages[static_cast<std::size_t>(page)] : nullptr;
}

QWidget* CFindReplaceDockContainer::MakePage(int page)
{
    CTextFindReplaceDlg* text = nullptr;
    switch (page) {
    case FindPage: text = new CTextFindDlg(true, &m_stack); break;
    case ReplacePage: text = new CTextReplaceDlg(true, &m_stack); break;
    case FindInDirPage: text = new CTextFindInDirDlg(true, &m_stack); break;
    // The maker has to return a finished page, as the window flags and Create below are applied to
    // the text pages only.
    default: return HexMaker() ? HexMaker()(page, &m_stack) : nullptr;
    }
    // A page of the panel is a child widget, not a window of its own.
    text->setWindowFlags(Qt::Widget);
    text->Create(&m_stack);
    return text;
}

QWidget* CFindReplaceDockContainer::ShowPage(int page)
{
    if (page < 0 || page >= PageCount)
        return nullptr;
    // A reference, so the new page is stored in m_pages. A failed attempt leaves the slot null,
    // and the next call tries again.
    QWidget*& slot = m_pages[static_cast<std::size_t>(page)];
    if (slot == nullptr) {
        slot = MakePage(page);
        if (slot == nullptr)
            return nullptr;
        m_stack.addWidget(slot);
    }
    m_stack.setCurrentWidget(slot);
    slot->show();
    return slot;
}

CFindReplaceDocker::CFindReplaceDocker()
{
    SetView(m_container);
    Create();
}
