// The codes of the notifications the main window sends to panels, with the meaning of their two words.
#pragma once

enum NotificationCode : int {
    NotifyFileOpened = 50001,            // to 1, 3, 14
    NotifyDocumentSaved = 50002,         // to 4 (first word the document), then 3
    NotifyDocumentClosed = 50003,        // to 1, 3, 14
    NotifyRefresh = 50004,               // to 1, after Save As has renamed a document
    NotifyActiveDocumentChanged = 50005, // to 1, 3, 14
    NotifyBookmarksChanged = 50006,      // to 13; from an edit, the document and its LineShift*
    NotifyForgetBookmarks = 50007,       // to 13; first word the document
    NotifyBookmarkAdded = 50008,         // to 13; the document, the marker handle
    NotifyRefreshTaskList = 50009,       // to 5
    NotifyLoadProject = 50010,           // to 6, the one posted code; second word the project's ticket
    NotifyEnableToolbarButton = 50011,   // to 4, 6; 1 enable or 0 disable, the command id (0 refresh all)
    NotifyViewPainted = 50012,           // to 3
    NotifyApplyViewSettings = 50013,     // to 11
    NotifyAppendLog = 50014,             // to 11; the log level, the text
    NotifyFtpTaskFinished = 50015,       // to 4; the task
    NotifyFtpConnected = 50016,          // to 4
    NotifyFtpDisconnected = 50017,       // to 4
    NotifyFtpOpenFile = 50018,           // to 4; the remote path, or none and a SiteFileRequest
    NotifyFtpListFolder = 50019,         // to 4; the remote path
    NotifyFtpContextMenu = 50020,        // to 4; two words of the tree
    NotifyClearResults = 50021,          // to 12 (creating it when missing), as every code below
    NotifySearchEnded = 50022,
    NotifyAddResultText = 50023,         // the text, its length
    NotifySetResultCodePage = 50024,     // the code page
    NotifySearchFinished = 50025,        // the find options
    NotifyAddMatch = 50026,              // two words of the match
};

inline constexpr int kFirstNotificationCode = NotifyFileOpened;
inline constexpr int kLastNotificationCode = NotifyAddMatch;
