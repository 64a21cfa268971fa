// Checks on a file name typed by the user, and the network-drive mapping of a path.
#pragma once

#include <QString>

// False, after the message "Filename contains some illegal characters: ..." (caption "Error"), when the
// name holds one of \ / : * ? " < >, or is empty, "." or "..", so a new name never leaves its folder.
// The vertical bar is allowed.
bool CheckFileNameChars(const QString& name);

// Linux has no drive letters: a network path never maps to one. Returns false and leaves the output empty.
bool UncPathToDrivePath(const QString& networkPath, QString& drivePath);
