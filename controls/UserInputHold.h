// Holds the user's input away from the program's windows while the program waits for something that
// must finish first (a save committed by an upload): clicks are refused, every key typed is kept and
// handed, in order, to the widget it was typed into when the hold ends, and a window asked to close
// meanwhile is asked again then. Windows opened during
// the hold (a wait's own dialog, a question or password prompt) take their input as usual; windows already
// shown when it began, the main window and any floating page of it, are held alike.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QWidget;

class UserInputHold : public QObject {
    Q_OBJECT
public:
    UserInputHold();
    // The held keys go to their widgets, and the held close requests to their windows, through any hold
    // made before this one and still active.
    ~UserInputHold() override;
    UserInputHold(const UserInputHold&) = delete;
    UserInputHold& operator=(const UserInputHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsHeld(const QObject* watched) const;

    std::vector<QPointer<QWidget>> m_heldWindows;   // the windows shown when the hold began
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_keys;   // keys and typed text
    std::vector<QPointer<QWidget>> m_closeRequests;   // the held windows asked to close, each once
};
