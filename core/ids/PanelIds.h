// The panel numbers: the main window keeps one docker per number and notifies panels by it.
#pragma once

// 10 is not used. Several find-result panels may exist; PanelFindResult names the active one.
enum PanelId : int {
    PanelFileList = 1,
    PanelFileExplorer = 2,
    PanelFunctionList = 3,
    PanelFtpExplorer = 4,
    PanelFtpTaskList = 5,
    PanelProject = 6,
    PanelCodeLibrary = 7,
    PanelCodeSnippets = 8,
    PanelComments = 9,
    PanelOutput = 11,
    PanelFindResult = 12,
    PanelBookmarkList = 13,
    PanelTextClip = 14,
    PanelFindReplace = 15,
};

inline constexpr int kFirstPanelId = PanelFileList;
inline constexpr int kLastPanelId = PanelFindReplace;

// True for the numbers that name a panel.
constexpr bool IsPanelId(int id)
{
    return id >= kFirstPanelId && id <= kLastPanelId && id != 10;
}
