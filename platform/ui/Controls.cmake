# Controls and desktop services of the UI layer: buttons, labels, switches,
# the text field, scroll and table views, the spinner, image views, alerts,
# the photo picker (file dialog and camera), the idle timer, URLs, device.
find_package(OpenCV 4.6 REQUIRED COMPONENTS core videoio)

set(controls_dir ${CMAKE_CURRENT_SOURCE_DIR}/controls)
target_sources(platform_ui PRIVATE
  ${controls_dir}/ActivityIndicatorView.cpp ${controls_dir}/ActivityIndicatorView.h
  ${controls_dir}/AlertView.cpp ${controls_dir}/AlertView.h
  ${controls_dir}/Button.cpp ${controls_dir}/Button.h
  ${controls_dir}/CameraCapture.cpp ${controls_dir}/CameraCapture.h
  ${controls_dir}/Device.cpp ${controls_dir}/Device.h
  ${controls_dir}/IdleTimer.cpp ${controls_dir}/IdleTimer.h
  ${controls_dir}/ImagePickerController.cpp ${controls_dir}/ImagePickerController.h
  ${controls_dir}/ImageView.cpp ${controls_dir}/ImageView.h
  ${controls_dir}/Label.cpp ${controls_dir}/Label.h
  ${controls_dir}/ScrollView.cpp ${controls_dir}/ScrollView.h
  ${controls_dir}/Switch.cpp ${controls_dir}/Switch.h
  ${controls_dir}/TableView.cpp ${controls_dir}/TableView.h
  ${controls_dir}/TableViewCell.cpp ${controls_dir}/TableViewCell.h
  ${controls_dir}/TableViewController.cpp ${controls_dir}/TableViewController.h
  ${controls_dir}/TextField.cpp ${controls_dir}/TextField.h
  ${controls_dir}/UrlOpener.cpp ${controls_dir}/UrlOpener.h
)
target_include_directories(platform_ui PRIVATE ${OpenCV_INCLUDE_DIRS})
target_link_libraries(platform_ui PRIVATE opencv_core opencv_videoio)
