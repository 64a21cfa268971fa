// The File List panel: the open documents by file name with a filter box above them and a toolbar of
// document commands; a click activates a document, and the list follows opened, closed and activated ones.
#pragma once

#include "controls/MyListView.h"
#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"

#include <QWidget>
#include <functional>

class CDocument;
class FileListModel;
class QLineEdit;

// The list and its filter box.
class CFileListDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFilterId = 1134;
    static constexpr int kListId = 1194;

    explicit CFileListDialog(std::function<CDocument*()> activeDocument, QWidget* parent = nullptr);

    // Rebuilds the rows (without the document being closed, if any) and selects the active document.
    void Refresh(const CDocument* closing = nullptr);
    // Activates the highlighted row's document.
    void ActivateCurrent();
    void ActivateRow(int row);

    FileListModel& Model() const { return *m_model; }
    CMyListView& List() const { return *m_list; }
    QLineEdit& Filter() const { return *m_filter; }
    CDocument* ActiveDocument() const { return m_activeDocument ? m_activeDocument() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectRow(int row);

    std::function<CDocument*()> m_activeDocument;
    QLineEdit* m_filter;
    CMyListView* m_list;
    FileListModel* m_model;
};

class CFileListDockContainer : public CMyDockContainer {
    Q_OBJECT
public:
    static constexpr int kTabIcon = 126;

    explicit CFileListDockContainer(std::function<CDocument*()> activeDocument);
    CFileListDialog& Dialog() { return m_dialog; }

protected:
    void SetupToolBar() override;
    bool OnCommand(int id, int code) override;

private:
    CFileListDialog m_dialog;
};

class CFileListDocker : public CMyDocker {
    Q_OBJECT
public:
    explicit CFileListDocker(std::function<CDocument*()> activeDocument);

    void OnPanelNotify(const PanelNotification& record) override;
    CFileListDialog& Dialog() { return m_container.Dialog(); }
    CFileListDockContainer& Container() { return m_container; }

private:
    // File Summary needs a saved active document; the one closing does not count.
    void EnableSummaryButton(const CDocument* closing);

    CFileListDockContainer m_container;
};
