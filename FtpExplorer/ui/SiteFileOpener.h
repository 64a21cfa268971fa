// Opens a site's file kept in a list (recent files, favourites) through the FTP Explorer, as from its tree.
#pragma once

// Makes OpenRemoteFile show the FTP Explorer and hand it the file; app/ calls it once.
void InstallSiteFileOpener();
