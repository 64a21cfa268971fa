// Text with "|" for the caret (and "[" "]" around a selection) in and out of a text view.
#pragma once

#include "core/textview/TextEditView.h"

#include <string>

namespace TestSupport {

// Puts the text into the view with the caret at "|", or the selection between "[" and "]".
inline void SetCaretText(CTextEditView& view, std::string text)
{
    using Sci = QsciScintillaBase;
    const size_t open = text.find('[');
    const size_t close = text.find(']');
    long long anchor = -1;
    long long caret = 0;
    if (open != std::string::npos && close != std::string::npos && open < close) {
        text.erase(close, 1);
        text.erase(open, 1);
        anchor = static_cast<long long>(open);
        caret = static_cast<long long>(close - 1);
    } else {
        const size_t bar = text.find('|');
        if (bar != std::string::npos) {
            text.erase(bar, 1);
            caret = static_cast<long long>(bar);
        }
    }
    view.SendEditor(Sci::SCI_SETTEXT, 0, text.c_str());
    view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    view.SetSel(anchor < 0 ? caret : anchor, caret);
}

// The view's text with "|" at the caret.
inline std::string CaretText(CTextEditView& view)
{
    std::string text = view.GetTextRangeA(0, view.GetLength()).toStdString();
    text.insert(static_cast<size_t>(view.GetCaret()), "|");
    return text;
}

} // namespace TestSupport
