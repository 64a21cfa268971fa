// The do-nothing frame's one real action: an address still opens in the desktop's browser.
#include "core/services/NullServices.h"

#include <QDesktopServices>

void NullMainFrame::OpenUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
