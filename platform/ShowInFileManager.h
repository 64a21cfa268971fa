// Shows a file in the desktop's file manager (the stand-in for "explorer /select,"): selected where a
// file manager offers org.freedesktop.FileManager1 on the bus, otherwise its folder opened by xdg-open.
#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>

enum class FileShownBy {
    FileManager,  // the file manager selects the file
    FolderOpener, // xdg-open was started on the folder
    Nothing,      // xdg-open could not be started
};

// Asks the bus without waiting; done runs on the UI thread once it is known which way the file was shown
// (at once when the bus is not connected).
void ShowInFileManager(const QString& path, std::function<void(FileShownBy)> done,
                       const QDBusConnection& bus = QDBusConnection::sessionBus());
