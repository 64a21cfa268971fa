// What the controls need from the main window, as hooks the main window fills when it starts.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QAction;

// The main window's rebar colours (colour values with red in the low byte).
struct RebarTheme {
    bool useThemes = false;
    quint32 bkgnd1 = 0xF0F0F0;
    quint32 bkgnd2 = 0xF0F0F0;
    quint32 band1 = 0xFFFFFF;
    quint32 band2 = 0xFFFFFF;
};

// Every hook may be empty; the controls then behave as without a main window (unthemed, nothing routed).
// Set and read on the user-interface thread only.
struct FrameHooks {
    // Whether the main window draws with its colour theme (skin other than the system look).
    std::function<bool()> isThemed;
    std::function<RebarTheme()> rebarTheme;
    // True once the main window has begun to close.
    std::function<bool()> isClosing;
    // Text for a part of the status bar.
    std::function<void(int part, const QString& text)> setStatusText;
    // Brings every command's enabled and checked state up to date.
    std::function<void()> updateCommandStates;
    // The main window's action of a command id, or null.
    std::function<QAction*(int id)> commandAction;
    // Makes an icon resource the command's menu icon.
    std::function<void(int id, int iconId)> addMenuIconFromResource;
    // Routes a command id through the main window's command handling.
    std::function<void(int id)> sendCommand;
};

FrameHooks& GetFrameHooks();

bool FrameIsThemed();
RebarTheme FrameRebarTheme();
bool FrameIsClosing();
void FrameSetStatusText(int part, const QString& text);
