# The app's resources. Images and sounds are committed under resources/ and copied into
# the build tree's resource folder; the template database is built from schema.sql.
# `make-images` and `make-sounds` redraw and resynthesise the committed files.

set(VELMORA_RESOURCE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/resources)
set(VELMORA_RESOURCE_BUILD_DIR ${CMAKE_BINARY_DIR}/resources)

set(VELMORA_IMAGE_FILES
  BlackUIButton.png BlackUIButtonPressed.png
  NavBarButtonLeft.png NavBarButtonLeftPressed.png
  GreyButtonSmall.png BlueButtonSmall.png
  GreenButton.png RedButton.png
  EasyDifficultyIcon.png MediumDifficultyIcon.png HardDifficultyIcon.png ExtremeDifficultyIcon.png
  PenIcon.png PencilIcon.png RubberIcon.png
  StoredPuzzleSudokuBackground.png StoredPuzzleSudokuBackgroundCaptured.png
  CubeDefault.png Background.png)
set(VELMORA_SOUND_FILES
  sound55.caf sound56.caf
  daydreaming7s.mp3 fresh-sparks4s.mp3 solution11s.mp3)

set(velmora_resource_outputs)
foreach(kind images sounds)
  if(kind STREQUAL "images")
    set(files ${VELMORA_IMAGE_FILES})
  else()
    set(files ${VELMORA_SOUND_FILES})
  endif()
  set(installed)
  foreach(file ${files})
    set(source ${VELMORA_RESOURCE_SOURCE_DIR}/${kind}/${file})
    set(output ${VELMORA_RESOURCE_BUILD_DIR}/${kind}/${file})
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_RESOURCE_BUILD_DIR}/${kind}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
      DEPENDS ${source}
      COMMENT "Copying ${kind}/${file}"
      VERBATIM)
    list(APPEND velmora_resource_outputs ${output})
    list(APPEND installed ${output})
  endforeach()
  install(FILES ${installed} DESTINATION share/sudoku-velmora/${kind})
endforeach()

find_program(VELMORA_SQLITE3 sqlite3 REQUIRED)
set(VELMORA_TEMPLATE_DATABASE ${VELMORA_RESOURCE_BUILD_DIR}/StoredPuzzles.db)
add_custom_command(OUTPUT ${VELMORA_TEMPLATE_DATABASE}
  COMMAND ${CMAKE_COMMAND}
    -DSQLITE3=${VELMORA_SQLITE3}
    -DSCHEMA=${VELMORA_RESOURCE_SOURCE_DIR}/schema.sql
    -DOUTPUT=${VELMORA_TEMPLATE_DATABASE}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/resources/BuildTemplateDatabase.cmake
  DEPENDS ${VELMORA_RESOURCE_SOURCE_DIR}/schema.sql
          ${CMAKE_CURRENT_SOURCE_DIR}/resources/BuildTemplateDatabase.cmake
  COMMENT "Building the template StoredPuzzles.db"
  VERBATIM)
list(APPEND velmora_resource_outputs ${VELMORA_TEMPLATE_DATABASE})
install(FILES ${VELMORA_TEMPLATE_DATABASE} DESTINATION share/sudoku-velmora)

add_custom_target(velmora_resources ALL DEPENDS ${velmora_resource_outputs})

# Generators of the committed files: built only on demand.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_SNDFILE REQUIRED IMPORTED_TARGET sndfile)

add_executable(velmora-synthesise-sounds EXCLUDE_FROM_ALL
  resources/SynthesiseSounds.cpp
  resources/Synthesiser.cpp)
target_include_directories(velmora-synthesise-sounds PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(velmora-synthesise-sounds PRIVATE PkgConfig::VELMORA_SNDFILE)
velmora_target_warnings(velmora-synthesise-sounds)

find_package(Qt6 REQUIRED COMPONENTS Core Gui)
add_executable(velmora-draw-images EXCLUDE_FROM_ALL
  resources/DrawImages.cpp
  resources/ImagePainting.cpp
  resources/ButtonImages.cpp
  resources/IconImages.cpp
  resources/PictureImages.cpp)
target_include_directories(velmora-draw-images PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(velmora-draw-images PRIVATE Qt6::Gui)
velmora_target_warnings(velmora-draw-images)

add_custom_target(make-sounds
  COMMAND velmora-synthesise-sounds ${VELMORA_RESOURCE_SOURCE_DIR}/sounds
  COMMENT "Synthesising the sounds into resources/sounds"
  VERBATIM)
# Also writes a contact sheet and a mock screen into the build folder, for a look by eye.
add_custom_target(make-images
  COMMAND velmora-draw-images ${VELMORA_RESOURCE_SOURCE_DIR}/images
          --contact-sheet ${CMAKE_BINARY_DIR}/images-contact-sheet.png
  COMMENT "Drawing the images into resources/images"
  VERBATIM)
