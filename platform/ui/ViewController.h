#pragma once
// View controllers: a screen with a lazily loaded view. Controllers are held
// by std::shared_ptr; containers (navigation, tab bar, modal presentation)
// own the controllers they show and release removed ones only after the
// current event has been handled.
//
// A screen made from a layout file (<Class>.ui beside the screen's class, compiled
// by velmora_add_layouts) loads it in loadView:
//
//   class SettingsViewController : public platform::ViewController {
//       Q_OBJECT
//   protected:
//       void loadView() override { loadViewFromLayout(form_); }
//       void viewDidLoad() override { ... form_.soundsSwitch ... }
//   private slots:
//       void returnToMenu(platform::Control* sender);
//   private:
//       Ui::SettingsViewController form_;
//   };
//
// The layout's root widget becomes the view; its widgets are the outlets
// (form_.<objectName>); connections whose receiver is the root widget
// reach the controller's slots. A connection naming a slot or signal that
// does not exist aborts the loading with its name (LayoutActions.h). When
// the whole layout is set up, each of its views gets View::layoutDidLoad,
// before the controller's viewDidLoad.
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace platform {

class NavigationController;
class TabBarController;

struct NavigationItem {
  QString title;
};

struct TabBarItem {
  QString title;
  Image image;
};

namespace detail {
template <class Member>
struct LayoutRoot;
template <class Form, class Root>
struct LayoutRoot<void (Form::*)(Root*)> {
  using type = Root;
};
}  // namespace detail

class ViewController : public QObject,
                       public Responder,
                       public std::enable_shared_from_this<ViewController> {
  Q_OBJECT

 public:
  ViewController();
  ~ViewController() override;  // deletes the view

  // Makes a controller inside a shared_ptr, then runs its initialise(). A
  // screen whose initialiser loads its view, or hands itself out, does that
  // work in initialise(): by then shared_from_this() works, there and in the
  // viewDidLoad it runs. Controllers that keep their constructors private
  // name platform::ViewController a friend.
  template <class Controller, class... Arguments>
  static std::shared_ptr<Controller> create(Arguments&&... arguments) {
    static_assert(std::is_base_of_v<ViewController, Controller>);
    std::shared_ptr<Controller> controller(new Controller(std::forward<Arguments>(arguments)...));
    static_cast<ViewController&>(*controller).initialise();
    return controller;
  }

  // Loads the view on first use: loadView, then viewDidLoad.
  View* view();
  bool isViewLoaded() const { return !view_.isNull(); }
  // Replaces the view (before loading, or from loadView); the controller owns it.
  void setView(View* view);

  // Setting the title also sets the navigation item's and tab bar item's.
  QString title() const { return title_; }
  void setTitle(const QString& title);
  NavigationItem& navigationItem() { return navigationItem_; }
  TabBarItem& tabBarItem() { return tabBarItem_; }

  // The container or presenter holding this controller.
  ViewController* parentViewController() const { return parent_; }
  // The nearest navigation controller / tab bar controller among the
  // parents (this one's own parent chain, not the presenter's).
  NavigationController* navigationController() const;
  TabBarController* tabBarController() const;

  // Modal presentation over the whole window. Dismissing on the presented
  // controller is passed to its presenter. The screen underneath gets
  // viewWillAppear when the modal screen goes.
  void presentModalViewController(std::shared_ptr<ViewController> controller, bool animated);
  void dismissModalViewControllerAnimated(bool animated);
  ViewController* modalViewController() const { return modal_.get(); }

  // Whether the view is in the application's window and visible.
  bool isViewVisible() const;

  Responder* nextResponder() const override;

  // Internal: sent by containers when this controller's view is about to
  // appear; runs viewWillAppear (containers pass it on to the child shown).
  virtual void beginAppearance(bool animated);
  void setParentViewController(ViewController* parent) { parent_ = parent; }

 protected:
  // The second step of create(), once a shared_ptr owns the controller.
  virtual void initialise() {}
  // Makes the view; the default is a plain window-sized view.
  virtual void loadView();
  virtual void viewDidLoad() {}
  // Exactly once per appearance: push, pop back to it, modal dismissal
  // above it, window attachment, tab switch. Never for an alert.
  virtual void viewWillAppear(bool /*animated*/) {}

  // For loadView: runs a uic form's setupUi on a new root of the form's
  // root class and makes it the view; the form's actions reach this
  // controller.
  template <class Form>
  void loadViewFromLayout(Form& form) {
    using Root = typename detail::LayoutRoot<decltype(&Form::setupUi)>::type;
    static_assert(std::is_base_of_v<View, Root>, "a layout's root widget must be a platform::View");
    auto* root = new Root();
    prepareLayoutRoot(root);
    form.setupUi(root);
    setView(root);
  }

 private:
  void prepareLayoutRoot(View* root);
  void presentedControllerDismissed();

  QPointer<View> view_;
  bool loadingView_ = false;
  QString title_;
  NavigationItem navigationItem_;
  TabBarItem tabBarItem_;
  ViewController* parent_ = nullptr;
  ViewController* presenter_ = nullptr;
  std::shared_ptr<ViewController> modal_;
};

}  // namespace platform
