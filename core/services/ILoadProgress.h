// The status bar's progress bar while a large file loads.
#pragma once

class ILoadProgress {
public:
    virtual ~ILoadProgress() = default;

    // Shown with its range, stepped once per chunk, hidden at the end.
    virtual void Show(int maximum) = 0;
    virtual void Step() = 0;
    virtual void Hide() = 0;
};
