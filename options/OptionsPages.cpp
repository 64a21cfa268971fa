// The options pages this folder provides.
#include "options/OptionsPages.h"

#include "options/pages/OptionPageGeneral.h"

std::vector<std::unique_ptr<IOptionsPage>> MakeOptionsPages()
{
    std::vector<std::unique_ptr<IOptionsPage>> pages;
    pages.push_back(std::make_unique<COptionPageGeneral>());
    return pages;
}
