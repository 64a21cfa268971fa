// Remote paths ("/"-separated server paths) and their copies in a local cache folder.
#pragma once

#include <QString>
#include <optional>

// Every backslash turned into "/", and back. For text that uses backslashes as separators: a local
// path or a remote name keeps its backslashes, which are ordinary name characters there.
QString FtpToForwardSlashes(const QString& path);
QString FtpToBackslashes(const QString& path);

// The text after the last "/"; nullopt when there is no "/" or the path ends with one.
std::optional<QString> FtpGetFileName(const QString& path);

// The folder and the name with exactly one "/" between them.
QString FtpJoinPath(const QString& directory, const QString& name);

// The local copy of a remote path under the folder; nullopt when the cleaned result would not lie
// inside the folder (a ".." climbing out of it).
std::optional<QString> FtpCombineLocalPath(const QString& localFolder, const QString& remotePath);

// Creates the folder of a local file with its missing parents; 0, or -1 (logged) when it cannot.
int FtpCreateParentDirectory(const QString& localFilePath);
// Creates the (absolute) folder with its missing parents, by its bytes; 0, or -1 (logged) when it cannot.
int FtpCreateFolder(const QString& folder);

// An absolute remote path: a relative one is taken from the current folder; "." and ".." resolved.
QString FtpResolvePath(const QString& path, const QString& currentDirectory);

// True when the path lies inside the folder, comparing whole components of both cleaned paths.
bool PathIsInside(const QString& folder, const QString& path);

// A name from a listing that may become a path component: not empty, ".", "..", no "/" and no NUL.
bool IsSafeListingName(const QString& name);
