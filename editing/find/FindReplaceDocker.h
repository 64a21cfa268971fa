// The Find Replace panel: one docked page at a time (Find, Replace, Find In Directory, Hex Find, Hex Replace),
// each made on first use and kept while the panel lives.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"

#include <QScrollArea>
#include <QStackedWidget>

#include <array>
#include <functional>

class CFindReplaceDockContainer : public CMyDockContainer {
    Q_OBJECT
public:
    enum Page { FindPage = 0, ReplacePage = 1, FindInDirPage = 2, HexFindPage = 3, HexReplacePage = 4, PageCount = 5 };
    // Makes the hex pages (3 and 4), which belong to the hex tools.
    using HexPageMaker = std::function<QWidget*(int page, QWidget* parent)>;
    static void SetHexPageMaker(HexPageMaker maker);

    CFindReplaceDockContainer();
    // Makes the page on first use and shows it; null when it cannot be made.
    QWidget* ShowPage(int page);
    QWidget* GetPage(int page) const;
    QWidget* CurrentPage() const { return m_stack.currentWidget(); }

private:
    QWidget* MakePage(int page);

    QScrollArea m_scroll; // a low panel scrolls its page rather than squeezing it
    QStackedWidget m_stack;
    std::array<QWidget*, PageCount> m_pages{};
};

class CFindReplaceDocker : public CMyDocker {
    Q_OBJECT
public:
    CFindReplaceDocker();

    QWidget* ShowPage(int page) { return m_container.ShowPage(page); }
    CFindReplaceDockContainer& GetContainer() { return m_container; }

private:
    CFindReplaceDockContainer m_container;
};
