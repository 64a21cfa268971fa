// The options pages' numbers: the dialog is opened on a page by its number, and the pages register
// under it.
#pragma once

enum OptionsPageId : int {
    OptionsPageNone = 0,  // the dialog opens where it was left
    OptionsPageGeneral = 1,
    OptionsPageTextEditor = 2,
    OptionsPageInstantHighlight = 3,
    OptionsPageLineMarker = 4,
    OptionsPageAutoCompletion = 5,
    OptionsPageTemplates = 6,
    OptionsPageLexers = 7,
    OptionsPageHexEditor = 8,
    OptionsPageKeyboard = 9,
    OptionsPageToolbar = 10,
    OptionsPageExternalTools = 11,
    OptionsPageFtpProfiles = 12,
    OptionsPagePrint = 13,
};
