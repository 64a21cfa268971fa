// The icon an explorer row or tree item shows: the shared image list's icon with its overlay drawn over it.
#pragma once

#include <QIcon>

// The image-list icon with the overlay's picture painted on top; a null icon while the icon is not known
// yet (a lookup still on its way). The results are kept, so repeated calls cost a hash look-up.
QIcon ExplorerIcon(int icon, int overlay);
