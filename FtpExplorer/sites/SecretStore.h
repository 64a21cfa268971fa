// The desktop's secret store (Secret Service through QtKeychain) for site passwords.
#pragma once

#include <QString>

namespace SecretStore {

enum class Result { Ok, NotFound, NoStore, Failed };

// Each call runs on the UI thread in a local event loop, from other threads through a blocking call to
// it; a store that does not answer in time is a failure.
Result Read(const QString& key, QString& password, QString& error);
Result Write(const QString& key, const QString& password, QString& error);
Result Remove(const QString& key, QString& error);

} // namespace SecretStore
