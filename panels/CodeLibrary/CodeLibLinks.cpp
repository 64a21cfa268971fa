// The code library's links to the main window.
#include "panels/CodeLibrary/CodeLibLinks.h"

namespace CodeLibLinks {

namespace {
// Holds two process-wide callbacks that the setters replace and the calls below run. Calling an
// empty std::function throws, so each call tests its callback first and otherwise does nothing.
std::function<void()> showSnippets;
std::function<void(const CodeSnippetRow&)> openSnippet;
} // namespace

void SetShowSnippetsPanel(std::function<void()> show)
{
    showSnippets = std::move(show);
}

void SetOpenSnippet(std::function<void(const CodeSnippetRow& row)> open)
{
    openSnippet = std::move(open);
}

void ShowSnippetsPanel()
{
    if (showSnippets)
        showSnippets();
}

void OpenSnippet(const CodeSnippetRow& row)
{
    if (openSnippet)
        openSnippet(row);
}

} // namespace CodeLibLinks
