// The marks on the markup tag around the caret and its partner.
#pragma once

class CTextEditView;

class ITagMatcher {
public:
    virtual ~ITagMatcher() = default;

    virtual void Update(CTextEditView* view) = 0;
};
