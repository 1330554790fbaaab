# cmake -DSQLITE3=... -DSCHEMA=... -DOUTPUT=... -P BuildTemplateDatabase.cmake
# Builds the template database under a temporary name and renames it when complete,
# so that a failed build never leaves a half-made template behind.

get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(partial "${OUTPUT}.partial")
file(REMOVE "${partial}")
execute_process(
  COMMAND "${SQLITE3}" -bail "${partial}"
  INPUT_FILE "${SCHEMA}"
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  file(REMOVE "${partial}")
  message(FATAL_ERROR "Building ${OUTPUT} from ${SCHEMA} failed: ${result} ${errors}")
endif()
file(RENAME "${partial}" "${OUTPUT}")
