// The hex view's selection and scroll state of a document in hex mode.
#pragma once

#include "core/types/ViewState.h"

class CDocument;

class IHexViewState {
public:
    virtual ~IHexViewState() = default;

    virtual void SaveViewState(CDocument* doc, ViewState& state) = 0;
    virtual void RestoreViewState(CDocument* doc, const ViewState& state, bool withSelection) = 0;
};
