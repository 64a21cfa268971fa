// The inside preview of a document and its preview in external browsers.
#pragma once

#include "core/settings/SettingsMenuItems.h"
#include "platform/ProcessStarter.h"

#include <QString>
#include <QStringList>

#include <functional>

class CDocument;
class CMyWebView;
class CSplitView;
struct CommandSnapshot;

// The file a preview shows: the document's own file, or for an untitled or modified document a fresh
// private copy of its text. Empty when the copy cannot be written (the save has told the user).
QString PreviewFile(CDocument& doc);
// The base folder of the document's links: its own folder, or the working folder while untitled.
QString PreviewBaseFolder(const CDocument& doc);

// The preview pane of a split view; made on first use.
CMyWebView* PreviewPane(CSplitView& page);
// The shown preview pane of a document; null while it shows its text or hex.
CMyWebView* ShownPreview(CDocument* doc);
// The page title of the document's shown preview; empty while it shows its text or hex.
QString PreviewTitle(CDocument* doc);
// The document's tab shows the page title while the preview shows, else the file name.
void UpdatePreviewTabTitle(CDocument* doc);
// Switches between the document's text and its preview (not for hex documents). Returns 1.
int ShowHtmlPreview(CDocument& doc);

// Opens the document's file in the browser, handed over as a file URL (which no browser takes for an option).
bool PreviewInBrowser(CDocument& doc, const BrowserItem& browser);

// The preview's part of the command states.
void FillPreviewState(const CSplitView& page, CommandSnapshot& snapshot);
