// The floating find, replace and find-in-folder pages and the hex find pages, owned by the main window;
// each is made hidden on first use as a child of the window.
#pragma once

#include "editing/find/TextFindDlg.h"
#include "editing/find/TextFindInDirDlg.h"
#include "editing/find/TextReplaceDlg.h"
#include "editing/hex/HexFindReplaceDlg.h"

#include <QPointer>

struct FindPages {
    QPointer<CTextFindDlg> find;
    QPointer<CTextReplaceDlg> replace;
    QPointer<CTextFindInDirDlg> findInDir;
    QPointer<CHexFindDlg> hexFind;
    QPointer<CHexReplaceDlg> hexReplace;
};
