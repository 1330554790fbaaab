find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
velmora_add_test(platform_ui_tests
  SOURCES ui/LifecycleTest.cpp ui/TouchTest.cpp ui/LayoutTest.cpp ui/ApplicationTest.cpp ui/ViewTest.cpp
  LIBS platform_testing platform_ui Qt6::Widgets)
set_target_properties(platform_ui_tests PROPERTIES AUTOMOC ON)
velmora_add_layouts(platform_ui_tests ${CMAKE_CURRENT_LIST_DIR}/ui/layouts/LayoutTestScreen.ui)
