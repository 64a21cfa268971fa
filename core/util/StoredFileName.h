// File names kept as text in the settings (config.xml, the registry). A name whose bytes are not UTF-8 or
// that holds control characters would come back as another name, so it is kept as a "file://" URL of its
// bytes, which reading maps back; every other name is kept as it is.
#pragma once

#include <QString>
#include <QStringList>

QString StoredFileName(const QString& name);
QString FileNameFromStored(const QString& stored);

QStringList StoredFileNames(const QStringList& names);
QStringList FileNamesFromStored(const QStringList& stored);
