// What a text view owns to search itself: the find engine of the editing tools derives from it, so the view
// keeps and deletes its finder without knowing the engine.
#pragma once

class IViewFinder {
public:
    virtual ~IViewFinder() = default;
};
