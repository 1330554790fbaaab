# Runs uic on INPUT and writes OUTPUT, aiming the root widget's connections
# at the controller that loads the layout.
execute_process(COMMAND ${UIC} --no-autoconnection --include platform/ui/LayoutActions.h ${INPUT}
                OUTPUT_VARIABLE generated RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "uic failed on ${INPUT}: ${errors}")
endif()
file(READ ${INPUT} layout)
string(REGEX MATCH "<widget [^>]*name=\"([^\"]+)\"" root_match "${layout}")
set(root ${CMAKE_MATCH_1})
if(root)
  string(REGEX REPLACE "(QObject::connect\\([^;]*SIGNAL\\([^;]*\\)\\), )${root}(, SLOT\\()"
         "\\1platform::layoutActionTarget(${root})\\2" generated "${generated}")
endif()
# Rewrite only when changed, so dependants are not rebuilt needlessly.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL generated)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${generated}")
