#include "platform/ui/LayoutActions.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform {

QObject* layoutActionTarget(QWidget* root) {
  auto* view = qobject_cast<View*>(root);
  if (view && view->viewController()) return view->viewController();
  return root;
}

}  // namespace platform
