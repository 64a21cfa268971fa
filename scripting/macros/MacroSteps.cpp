// Macro steps from recorded messages and from debug lines.
#include "scripting/macros/MacroSteps.h"

#include "core/services/IMacroRecorder.h"
#include "core/textview/TextEditView.h"
#include "scripting/macros/MacroParamRanges.h"
#include "scripting/macros/SciMessageTables.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace Macros {

namespace {

// A string parameter is read up to its NUL unless its length is given.
std::string StoreParam(int kind, sptr_t value, std::optional<uptr_t> length = std::nullopt)
{
    // The signed reading makes a parameter with all bits set the text "-1", not a huge number.
    if (kind == ParamValue)
        return std::to_string(static_cast<long long>(value));
    // A null string ends here, before a given length could be used to read from it.
    if (kind != ParamString || value == 0)
        return {};
    const auto* text = reinterpret_cast<const char*>(value);
    return length ? std::string(text, *length) : std::string(text);
}

} // namespace

void LookupParamKinds(MacroStep& step)
{
    const SciParamKinds kinds = SciMessageKinds(step.message);
    step.wParamKind = kinds.first;
    step.lParamKind = kinds.second;
}

MacroStep RecordedStep(int message, uptr_t wParam, sptr_t lParam)
{
    MacroStep step;
    step.message = message;
    // The kinds must be known first, since StoreParam chooses by them between number, text and
    // nothing.
    LookupParamKinds(step);
    step.wParam = StoreParam(step.wParamKind, static_cast<sptr_t>(wParam));
    std::optional<uptr_t> length;
    // A negative wParam is no length, so for -1 the text is read up to its NUL instead.
    if (TakesTextLength(message) && static_cast<sptr_t>(wParam) >= 0)
        length = wParam;
    step.lParam = StoreParam(step.lParamKind, lParam, length);
    // The marks overwrite the number stored above. The message is tested too, because in other
    // messages the same number is an ordinary parameter.
    if (message == QsciScintillaBase::SCI_REPLACESEL && wParam == IMacroRecorder::kTypedText)
        step.wParam = kTypedMark;
    else if (message == QsciScintillaBase::SCI_REPLACESEL && wParam == IMacroRecorder::kClipText)
        step.wParam = kClipMark;
    else if (wParam == IMacroRecorder::kPressedKey && CTextEditView::KeyOfStep(message).key != 0)
        step.wParam = kPressedKeyMark;
    return step;
}

MacroStep RecordedTextStep(int message, uptr_t wParam, QByteArrayView text)
{
    // A zero lParam leaves a string parameter empty, to be filled from the given bytes, in which a
    // NUL is kept. Where lParam is not a string, the text is dropped.
    MacroStep step = RecordedStep(message, wParam, 0);
    if (step.lParamKind == ParamString)
        step.lParam.assign(text.begin(), text.end());
    return step;
}

bool IsTypedText(const MacroStep& step)
{
    return step.message == QsciScintillaBase::SCI_REPLACESEL && step.wParam == kTypedMark;
}

bool IsClipText(const MacroStep& step)
{
    return step.message == QsciScintillaBase::SCI_REPLACESEL && step.wParam == kClipMark;
}

bool IsPressedKey(const MacroStep& step)
{
    return step.wParam == kPressedKeyMark && CTextEditView::KeyOfStep(step.message).key != 0;
}

MacroStep FromScriptLine(const std::vector<std::string>& fields)
{
    MacroStep step;
    if (fields.empty())
        return step;
    step.name = fields[0];
    // An unknown name gives message 0, and the step is still returned with its name. Fields after
    // the third are ignored.
    step.message = SciMessageNumber(step.name);
    if (fields.size() > 1)
        step.wParam = fields[1];
    if (fields.size() > 2)
        step.lParam = fields[2];
    step.wParamKind = ParamValue;
    step.lParamKind = ParamValue;
    return step;
}

int ReadDecimal(const std::string& text)
{
    std::size_t i = 0;
    // The cast matters: isspace and isdigit are undefined for a negative char, which a byte above
    // 127 can be.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    // One more than the largest int, so that "-2147483648" can still be read in full.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Cutting after each digit keeps value far from overflow however long the text is.
        // "9999999999" is cut to 2147483648 at its tenth digit and comes back as 2147483647.
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(std::min(value, kLimit - 1));
}

} // namespace Macros
