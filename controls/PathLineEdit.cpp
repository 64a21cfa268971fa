// A field that holds a path.
#include "controls/PathLineEdit.h"

#include "core/util/FieldPath.h"
#include "platform/FileNameBytes.h"

void CPathLineEdit::SetPath(const QString& path)
{
    m_pathSet = path;
    setText(ShownFileName(path));
}

QString CPathLineEdit::Path() const
{
    return PathFromFieldText(text(), m_pathSet);
}
