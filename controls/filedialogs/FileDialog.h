// The program's open and save dialogs: Qt's own file dialog with an "Encoding:" choice and, for opening
// documents, an "Open in Hex" choice.
#pragma once

#include "controls/filedialogs/FileDialogFilters.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QWidget;

class CFileDialog {
public:
    // Shows the dialog and returns its result (QDialog::Accepted or Rejected). Tests put in one that
    // drives the dialog and accepts or rejects it without a modal loop.
    using Runner = std::function<int(QFileDialog&)>;
    // Installs a runner for every file dialog (null: exec()) and returns the one it replaces.
    static Runner SetRunner(Runner runner);

    // Document mode: filters per language, the start folder follows the active document when
    // "dirFollowCurDoc" is on, and the dialog opens; otherwise it saves.
    explicit CFileDialog(bool documentMode, QWidget* parent = nullptr);
    ~CFileDialog();
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    void SetupFilters();
    // The initial name of a save dialog.
    void SetFileName(const QString& name);
    // The given folder, else (document mode) the active document's folder when "dirFollowCurDoc" is on,
    // else the remembered folder.
    QString InitialDir(const QString& folder) const;

    // The chosen full paths, or nothing when cancelled. Without a folder, the dialog's folder becomes the
    // remembered one after OK.
    std::optional<QStringList> DoOpen(bool multiSelect, const QString& folder = QString());
    // The chosen full path, or empty when cancelled.
    QString DoSave(const QString& folder = QString());

    // The chosen character set's name; empty means detect.
    QString GetEncoding() const { return m_encoding; }
    bool IsOpenInHex() const { return m_openInHex; }
    const std::vector<FileFilter>& Filters() const { return m_filters; }
    QFileDialog& Dialog() { return *m_dialog; }

    // A plain dialog (no encoding choice) that opens one existing file or names one to save, starting at the
    // proposed path (a folder, or a file in one); the chosen full path by its bytes, or empty when cancelled.
    // Every file dialog of the program goes through this or DoOpen/DoSave, which read names back alike.
    enum class Purpose { Open, Save };
    static QString ChooseFile(QWidget* parent, Purpose purpose, const QString& proposedPath, const QString& filter,
                              const QString& caption = QString());

    // Qt's folder chooser titled "Please select a folder:"; empty when cancelled.
    static QString BrowseForFolder(QWidget* parent, const QString& initialFolder);

private:
    void AddChoices(bool withHex);
    void FillEncodingList();
    bool Run(const QString& folder);

    bool m_documentMode;
    std::unique_ptr<QFileDialog> m_dialog;
    QComboBox* m_encodingList = nullptr;
    QCheckBox* m_hexBox = nullptr;
    std::vector<FileFilter> m_filters;
    QString m_encoding;
    bool m_openInHex = false;
    QString m_fileName;
};
