// The marks on the markup tag around the caret and its partner (indicator 9).
#pragma once

#include "core/services/ITagMatcher.h"

#include <QByteArray>
#include <QPointer>
#include <string_view>

class CTextEditView;

// Positions of one pair of tags; -1 where unknown.
struct TagMatch {
    long long openStart = -1;    // the "<" of the opening tag
    long long openNameEnd = -1;  // after its name
    long long openEnd = -1;      // its ">"
    long long closeStart = -1;   // first and last character to mark of the closing part
    long long closeEnd = -1;
    QByteArray name;

    bool operator==(const TagMatch&) const = default;
};

class CTagMatcher : public ITagMatcher {
public:
    // A search looks at most this many bytes before and after the caret, so a caret move costs the same
    // in a file of any size.
    static constexpr long long kWindowBytes = 128 * 1024;

    void Update(CTextEditView* view) override;

    // The pair around the caret in text that starts at document position base; false when there is none.
    static bool FindPair(std::string_view text, long long base, long long caret, TagMatch& match);

private:
    TagMatch m_last;
    QPointer<CTextEditView> m_lastView;
};
