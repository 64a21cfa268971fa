// Creating, placing and closing the locator strip.
#include "editing/locator/LocatorDocker.h"

#include "editing/locator/Locator.h"

#include <QHBoxLayout>
#include <QMainWindow>

namespace {

// Wraps the window's document area in a host widget whose row layout can hold the strip at its
// left. Show fetches or builds that host, looks for a strip among its direct children, then
// creates, reveals or deletes it. The host stays when the strip goes, so a later call finds it by
// its object name.
const QString kLocatorHostName = QStringLiteral("LocatorHost");

// The central widget made of the strip's slot and the document area, made once.
QWidget* LocatorHost(QMainWindow* frame)
{
    QWidget* central = frame->centralWidget();
    if (central != nullptr && central->objectName() == kLocatorHostName)
        return central;
    auto* host = new QWidget(frame);
    host->setObjectName(kLocatorHostName);
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Taken out first because setCentralWidget deletes the widget it replaces; adding it to the
    // layout makes the host its parent.
    if (QWidget* area = frame->takeCentralWidget())
        layout->addWidget(area, 1);
    frame->setCentralWidget(host);
    return host;
}

} // namespace

CLocatorDocker::CLocatorDocker(QWidget* parent)
    : QWidget(parent), m_locator(new CLocator(this))
{
    setObjectName(QStringLiteral("Locator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_locator);
}

CLocatorDocker* CLocatorDocker::Show(QMainWindow* frame, bool shown)
{
    QWidget* host = LocatorHost(frame);
    auto* docker = host->findChild<CLocatorDocker*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shown) {
        delete docker;
        return nullptr;
    }
    if (docker == nullptr) {
        docker = new CLocatorDocker(host);
        if (auto* row = qobject_cast<QHBoxLayout*>(host->layout()))
            row->insertWidget(0, docker);
    }
    docker->show();
    return docker;
}
