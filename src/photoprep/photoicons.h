#pragma once
// The image manager's button icons, drawn rather than shipped as files.
#include <QIcon>

namespace vizaro {

QIcon rotateIcon(bool clockwise);
QIcon frameIcon();
QIcon stopIcon();
QIcon closeIcon();

} // namespace vizaro
