find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
velmora_add_test(platform_graphics_tests
  SOURCES graphics/ImageTest.cpp graphics/BitmapContextTest.cpp graphics/DrawingTest.cpp
  LIBS platform_graphics platform_foundation Qt6::Gui)
