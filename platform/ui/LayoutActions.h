#pragma once
// Included by the compiled layouts: connections whose receiver is a layout's
// root widget go to the controller loading it.
#include <QObject>
#include <QWidget>

namespace platform {

// The controller that owns `root` as its view, or `root` itself.
QObject* layoutActionTarget(QWidget* root);

}  // namespace platform
