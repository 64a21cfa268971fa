// The options pages this folder provides.
#include "options/OptionsPages.h"

#include "options/pages/OptionPageAutoComp.h"
#include "options/pages/OptionPageExtTool.h"
#include "options/pages/OptionPageFtpProfile.h"
#include "options/pages/OptionPageGeneral.h"
#include "options/pages/OptionPageHexEdit.h"
#include "options/pages/OptionPageKeyboard.h"
#include "options/pages/OptionPagePrint.h"
#include "options/pages/OptionPageStyleInstHlt.h"
#include "options/pages/OptionPageStyleLineMarker.h"
#include "options/pages/OptionPageTemplate.h"
#include "options/pages/OptionPageTextEditorTabGrp.h"
#include "options/pages/OptionPageToolbar.h"
#include "options/pages/lexer/OptionPageLexerTabGrp.h"

// Creates one object of each of thirteen page classes and hands the whole list to the caller,
// which owns the pages from then on through the unique pointers. No widget is made by this
// function itself: a page derived from OptionPage gets its controls later, when its Build runs
// with a parent.
std::vector<std::unique_ptr<IOptionsPage>> MakeOptionsPages()
{
    std::vector<std::unique_ptr<IOptionsPage>> pages;
    pages.push_back(std::make_unique<COptionPageGeneral>());
    pages.push_back(std::make_unique<COptionPageTextEditorTabGrp>());
    pages.push_back(std::make_unique<COptionPageStyleInstHlt>());
    pages.push_back(std::make_unique<COptionPageStyleLineMarker>());
    pages.push_back(std::make_unique<COptionPageAutoComp>());
    pages.push_back(std::make_unique<COptionPageTemplate>());
    pages.push_back(std::make_unique<COptionPageLexerTabGrp>());
    pages.push_back(std::make_unique<COptionPageHexEdit>());
    pages.push_back(std::make_unique<COptionPageKeyboard>());
    pages.push_back(std::make_unique<COptionPageToolbar>());
    pages.push_back(std::make_unique<COptionPageExtTool>());
    pages.push_back(std::make_unique<COptionPageFtpProfile>());
    pages.push_back(std::make_unique<COptionPagePrint>());
    // The elements can only be moved, so the list cannot be copied afterwards: whoever registers
    // the pages has to move each pointer out or keep the vector alive as long as the pages are
    // used.
    return pages;
}
