# Runs the compile-only driver on a model with TEMPRA_COMPILE_ONLY set to the
# empty value and compares its standard output with the golden dump.
#
#   cmake -DDRIVER=<driver> -DMODEL=<model.tm> -DGOLDEN=<dump.txt> -P compile_only_dump.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=TEMPRA_DEBUG_VM TEMPRA_COMPILE_ONLY= ${DRIVER} ${MODEL}
  OUTPUT_VARIABLE dump
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the driver ended with ${status}: ${errors}")
endif()
file(READ ${GOLDEN} golden)
if(NOT dump STREQUAL golden)
  get_filename_component(name ${GOLDEN} NAME)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual "${dump}")
  message(FATAL_ERROR "the dump differs from ${GOLDEN}; it is in ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual")
endif()
