// Saved site passwords: config.xml keeps a reference ("keyring:" and a key), the password lives in
// the secret store. Passwords of older files, enciphered in the profile, are moved there.
#pragma once

#include "core/settings/SettingsFtp.h"

#include <QString>
#include <optional>

namespace SitePasswords {

bool IsReference(const QString& stored);

// The saved password of a profile; nullopt when there is none or no store answers.
std::optional<QString> Read(const FTPSiteInfo& site);
// Saves the password in the secret store and the reference in the profile; false with the reason when
// the store cannot take it (the profile then keeps no password).
bool Save(FTPSiteInfo& site, const QString& password, QString& error);
// Removes the saved password from the secret store and the reference from the profile; false with the
// reason when the store could not remove it (the profile then keeps its reference). Nothing for a profile
// without a reference.
bool Remove(FTPSiteInfo& site, QString& error);

// Moves every enciphered password of the profiles (made under the settings' key text) into the secret
// store, leaving references; true when a profile changed (the settings are then to be written). Where
// no store answers the profile keeps its text, and one box says so for all such profiles.
bool MigrateEnciphered(FTPSettings& settings);

// Makes FtpSite read saved passwords through the secret store.
void Install();   // on the UI thread

} // namespace SitePasswords
