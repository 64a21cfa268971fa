// Opens a site's file kept in a list (recent files, favourites) through the FTP Explorer, as from its tree.
#pragma once

#include "core/fileaccess/DocumentLocation.h"

// What NotifyFtpOpenFile carries for a site's file: the file, whether the FTP Explorer heard it, and whether it
// took it (it says why not).
struct SiteFileRequest {
    DocumentLocation file;
    bool heard = false;
    bool taken = false;
};

// Makes OpenRemoteFile show the FTP Explorer and hand it the file; app/ calls it once.
void InstallSiteFileOpener();
