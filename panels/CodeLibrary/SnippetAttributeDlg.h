// The Snippet Attribute dialog: a snippet's title, its folder and its tags, for a new snippet and for an
// existing one.
#pragma once

#include <QDialog>

class CCodeLibTreeView;
class QLineEdit;

class CSnippetAttributeDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId { IdTitle = 1149, IdFolders = 1226, IdTags = 1227 };

    // Fills the trees from the store, selecting the folder and checking the tags the list names.
    CSnippetAttributeDlg(const QString& title, const QString& tagList, qint64 folderId, QWidget* parent = nullptr);

    QString Title() const { return m_title; }
    QString TagList() const { return m_tagList; }
    qint64 FolderId() const { return m_folderId; }
    // The chosen folder's language, or the fallback when the folder has none.
    int Language(int fallback) const { return m_language != 0 ? m_language : fallback; }
    QLineEdit* TitleBox() const { return m_titleBox; }
    CCodeLibTreeView& Folders() { return *m_folders; }
    CCodeLibTreeView& Tags() { return *m_tags; }

public slots:
    // Takes the tags, then needs a title and a folder (saying so, and staying open, without them).
    void accept() override;

private:
    void Tell(const char* text);

    QString m_title;
    QString m_tagList;
    qint64 m_folderId;
    int m_language = 0;
    QLineEdit* m_titleBox;
    CCodeLibTreeView* m_folders;
    CCodeLibTreeView* m_tags;
};
