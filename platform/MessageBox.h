// Modal message boxes behind one function, with an answerer that tests install so no box ever blocks.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace Platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore };
enum class MessageIcon { None, Information, Warning, Error, Question };

// The button ids callers compare with, numbered as the Windows ones they stand for.
enum MessageResult { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    // The button Enter presses (a MessageResult); 0: the first one.
    int defaultButton = 0;
    // A box the user did not ask for (the end of a background task): while another box waits for its
    // answer, or a modal dialog is open (a name prompt, a file dialog), it is queued, and shown once that one
    // is answered, so no click lands on the wrong box. Only an OK box is queued (the caller gets IdOk at
    // once, from a worker thread too); one that asks something is shown as any other.
    bool unasked = false;
    // An unasked box that tells of a state which may pass (a change the server has not confirmed): asked
    // again when the box's turn comes, after a wait in the queue too; once false, the box is not shown.
    std::function<bool()> stillTrue{};
};

using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;

// Replaces every box by a call of the answerer (on the calling thread); an empty one restores real boxes.
// Returns the answerer it replaced.
MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// Shows the box and returns the button pressed. From a worker thread the box is shown on the UI thread
// while the worker waits. Without a QApplication (or with no display) it answers the default button.
// An installed answerer counts as an open box while it runs: unasked boxes wait for it to return.
int ShowMessageBox(const MessageBoxRequest& request);

} // namespace Platform
