# Runs uic on INPUT and writes OUTPUT. The generated setupUi aims the root
# widget's connections at the controller that loads the layout, makes every
# connection through platform::connectLayoutAction (a missing signal or slot
# aborts with its name), and ends with platform::finishLayout (each view's
# post-layout step).
execute_process(COMMAND ${UIC} --no-autoconnection --include platform/ui/LayoutActions.h ${INPUT}
                OUTPUT_VARIABLE generated RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "uic failed on ${INPUT}: ${errors}")
endif()
get_filename_component(layout_file ${INPUT} NAME)
file(READ ${INPUT} layout)
string(REGEX MATCH "<widget [^>]*name=\"([^\"]+)\"" root_match "${layout}")
set(root ${CMAKE_MATCH_1})
if(NOT root)
  message(FATAL_ERROR "${INPUT} has no root widget")
endif()
string(REGEX REPLACE "(QObject::connect\\([^;]*SIGNAL\\([^;]*\\)\\), )${root}(, SLOT\\()"
       "\\1platform::layoutActionTarget(${root})\\2" generated "${generated}")
string(REPLACE "QObject::connect("
       "platform::connectLayoutAction(\"${layout_file}\", ${root}, " generated "${generated}")
string(REPLACE "    } // setupUi"
       "        platform::finishLayout(${root});\n    } // setupUi" generated "${generated}")
if(NOT generated MATCHES "platform::finishLayout")
  message(FATAL_ERROR "uic's output for ${INPUT} has no end of setupUi to extend")
endif()
# Rewrite only when changed, so dependants are not rebuilt needlessly.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL generated)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${generated}")
