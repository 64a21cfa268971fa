// What the code library's panels need of the main window, set by the program at start: showing the
// Code Snippets panel and opening a snippet in the snippet document. Unset links do nothing.
#pragma once

#include <functional>

struct CodeSnippetRow;

namespace CodeLibLinks {

void SetShowSnippetsPanel(std::function<void()> show);
void SetOpenSnippet(std::function<void(const CodeSnippetRow& row)> open);

void ShowSnippetsPanel();
void OpenSnippet(const CodeSnippetRow& row);

} // namespace CodeLibLinks
