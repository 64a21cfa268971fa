// What the find engine needs of a running progress dialog, and of the panel that lists matches.
#pragma once

#include <QString>
#include <memory>

class ProgressOperation;

// A progress operation the engine reports to; the engine slices long searches only under one.
class FindProgress {
public:
    virtual ~FindProgress() = default;
    // Sets the range of the lower bar (the second bar of a two-bar dialog, the only bar otherwise).
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetPos(int value) = 0;
    // True once the user cancelled (the dialog is gone): the engine stops after the search in progress.
    virtual bool IsCancelled() const = 0;
};

// The progress dialog's operation as the engine's progress.
class OperationFindProgress : public FindProgress {
public:
    explicit OperationFindProgress(std::shared_ptr<ProgressOperation> operation);
    void SetRange(int minimum, int maximum) override;
    void SetPos(int value) override;
    bool IsCancelled() const override;

private:
    std::shared_ptr<ProgressOperation> m_operation;
};

// Receives the matches of List All (the Find Result panel).
class FindResultSink {
public:
    virtual ~FindResultSink() = default;
    // One match: its 0-based line and, unless omitted, the line's text with its line end.
    virtual void AddMatch(int line, const QString& lineText, bool textOmitted) = 0;
};
