#pragma once
// A view for layout tests: records what it saw when the layout finished loading it.
#include <vector>

#include "platform/ui/View.h"

class LayoutProbeView : public platform::View {
 public:
  using View::View;

  // The tag at each post-layout step, and whether its superview had its
  // layout's last widget by then.
  std::vector<int> tagsSeenAfterLayout;
  bool siblingsExistedAfterLayout = false;

 protected:
  void layoutDidLoad() override {
    tagsSeenAfterLayout.push_back(tag());
    siblingsExistedAfterLayout = parentWidget() && parentWidget()->findChild<QWidget*>("goButton");
  }
};
