// File permissions as "ls -l" writes them ("rwxr-x---").
#pragma once

#include <QFileDevice>
#include <QString>

QString PermissionText(QFileDevice::Permissions permissions);
