# Controls and desktop services of the UI layer, through the headless harness.
velmora_add_test(platform_controls_tests
  SOURCES
    controls/ControlsTest.cpp
    controls/TableViewTest.cpp
    controls/AlertViewTest.cpp
    controls/ImagePickerTest.cpp
    controls/UrlOpenerTest.cpp
  LIBS platform_testing platform_ui)
set_target_properties(platform_controls_tests PROPERTIES AUTOMOC ON)

# Its own process: the session bus must be chosen before Qt first uses D-Bus.
velmora_add_test(platform_idle_timer_tests
  SOURCES controls/IdleTimerTest.cpp
  LIBS platform_testing platform_ui Qt6::DBus)
set_target_properties(platform_idle_timer_tests PROPERTIES AUTOMOC ON)
