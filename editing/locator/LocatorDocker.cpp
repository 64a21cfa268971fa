// Creating, docking and closing the locator strip.
#include "editing/locator/LocatorDocker.h"

#include "core/services/Services.h"
#include "editing/locator/Locator.h"

#include <QMainWindow>

CLocatorDocker::CLocatorDocker(QWidget* parent)
    : QDockWidget(parent), m_locator(new CLocator(this)), m_previous(Services::Install(static_cast<ILocatorBar*>(this)))
{
    setObjectName(QStringLiteral("Locator"));
    setTitleBarWidget(new QWidget(this));
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setWidget(m_locator);
    setFixedWidth(m_locator->width());
}

CLocatorDocker::~CLocatorDocker()
{
    if (&Services::LocatorBar() == static_cast<ILocatorBar*>(this))
        Services::Install(m_previous);
}

void CLocatorDocker::Repaint()
{
    m_locator->update();
}

CLocatorDocker* CLocatorDocker::Show(QMainWindow* frame, bool shown)
{
    auto* docker = frame->findChild<CLocatorDocker*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shown) {
        delete docker;
        return nullptr;
    }
    if (docker == nullptr) {
        docker = new CLocatorDocker(frame);
        frame->addDockWidget(Qt::LeftDockWidgetArea, docker);
    }
    docker->show();
    return docker;
}
