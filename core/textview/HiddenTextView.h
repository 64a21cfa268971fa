// The process-wide view that never shows itself: the editor engine through which every file is loaded.
#pragma once

class CInvisibleTextView;
class QWidget;

extern CInvisibleTextView* HiddenTextView;

// Made once the QApplication exists (start-up), its window as a hidden child of the main window when
// one is given; destroyed when the main window closes.
void CreateHiddenTextView(QWidget* parent = nullptr);
void DestroyHiddenTextView();
