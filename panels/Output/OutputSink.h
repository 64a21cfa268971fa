// Where text bound for the Output panel waits: written from any thread, appended on the UI thread in
// batches while the panel exists, dropped while it does not (held while it is to be made).
#pragma once

#include "core/services/IOutputSink.h"

#include <memory>

class COutputView;

class OutputSink : public IOutputSink {
public:
    OutputSink();
    ~OutputSink() override;
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    // The process-wide sink the Output panel shows.
    static OutputSink& Instance();

    // Queues the text as it is (line ends included) in the style. A writer that is not the UI thread
    // waits while too much is queued, so a fast tool cannot outrun the view without bound.
    void WriteLine(const QString& text, int style) override;

    // The view that receives the text (UI thread); null detaches it and drops what waits. A view
    // attached after HoldUntilAttached takes what was held.
    void Attach(COutputView* view);
    // Detaches the view if it is the one attached: a panel that goes after another was made (a window
    // closed late) leaves the new one attached and what it holds.
    void Detach(const COutputView* view);
    // Until a view is attached, text is kept (the newest 8 MiB) instead of dropped: the panel is made
    // when its tab is first shown and shows what came before.
    void HoldUntilAttached();
    // Appends what is queued for one turn of the event loop (UI thread); normally it runs on its own.
    void Flush();
    // The bytes still waiting for the view.
    qsizetype QueuedBytes() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
