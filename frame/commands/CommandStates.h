// The enabled and checked state of every command, computed from a snapshot of the active document,
// its view and the frame, so the idle pass can run it cheaply and tests can run it as a table.
#pragma once

#include <map>
#include <set>

enum class SplitState { None, Horizontal, Vertical };
enum class TabGroupDock { None, Right, Bottom };  // where the second tab group is docked, if any

struct CommandSnapshot {
    // The active document; every other document field means nothing without it.
    bool hasDocument = false;
    bool hexMode = false;
    bool modified = false;
    bool untitled = false;
    bool fileGone = false; // its file was deleted or replaced: nothing to read again
    bool readOnly = false;
    bool previewShown = false;
    bool lineMarkersOn = false;
    bool isSnippetDocument = false;
    bool languageHasHelp = false;
    bool languageIsCFamily = false;
    int bookmarkCount = 0;
    int foldLevel = 0;
    SplitState split = SplitState::None;

    // The command target view (text documents).
    bool hasView = false;
    bool hasSelection = false;
    bool rectangularSelection = false;
    int selectedLineCount = 0;
    bool canUndo = false;
    bool canRedo = false;
    bool canPaste = false;
    bool autoCompActive = false;
    bool viewHasText = false;
    bool wrapOn = false;

    // The hex view of a hex document.
    bool hexCanUndo = false;
    bool hexCanRedo = false;
    bool hexInsertMode = false;
    long long hexSelectionLength = 0;
    bool clipboardHasText = false;

    // The frame and the settings.
    bool anyDocumentModified = false;
    bool recentFilesEmpty = true;
    bool showMainToolbar = false;
    bool showStatusBar = false;
    bool showLocator = false;
    bool showHtmlToolbar = false;
    bool showWebToolbar = false;
    bool showExtToolsToolbar = false;
    bool lockToolbar = false;
    bool spellCheckOn = false;
    bool whitespaceShown = false;
    bool lineEndsShown = false;
    bool alwaysOnTop = false;
    bool fullScreen = false;
    bool historyCanGoBack = false;
    bool historyCanGoForward = false;
    bool projectLoaded = false;
    bool hasSecondTabGroup = false;
    TabGroupDock secondTabGroupDock = TabGroupDock::None;
    int activeGroupTabCount = 0;
    bool panelLayoutLocked = false;
    std::set<int> existingPanels;  // panel ids
    bool browserCanGoBack = false;
    bool browserCanGoForward = false;
    bool recordingMacro = false;
    bool recordedMacroHasSteps = false;

    bool operator==(const CommandSnapshot&) const = default;
};

// Only the ids the snapshot decides are present: with no document, Undo, Redo, Cut, Copy and the
// Copy As commands keep whatever state they had.
struct CommandStates {
    std::map<int, bool> enabled;
    std::map<int, bool> checked;
};

CommandStates ComputeCommandStates(const CommandSnapshot& s);
