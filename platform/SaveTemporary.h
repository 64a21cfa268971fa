// The temporary file an atomic save writes beside its target, under a name the next save recognises.
#pragma once

#include <QByteArray>

namespace Platform {

// The temporary for the target (its bytes, a regular file's path): "<target>.quilldex-save-" and eight
// random letters and digits; for a name too long for that, the name's start, the marker, a digest of the
// whole name, "-" and the random part, within the folder's longest name. Made new (never an existing file) with the default permissions. Its writer
// holds a lock on it for as long as the descriptor stays open: a temporary that nobody holds was left by a
// writer that died. Returns the open descriptor and sets name, or -1 with errno set.
int CreateSaveTemporary(const QByteArray& target, QByteArray& name);

// Removes the temporaries of the target that nobody holds: those of saves killed before they finished.
// Only regular files of this user named as CreateSaveTemporary names them are looked at; one a live writer
// holds stays.
void RemoveStaleSaveTemporaries(const QByteArray& target);

} // namespace Platform
