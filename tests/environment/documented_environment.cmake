# Fails when the C++ sources under ROOT/src read an environment variable that
# ROOT/README.md does not name in backticks. A variable counts as read when its
# name is the literal argument of getenv, or when it is a string literal with
# the project's prefix (a switch read through a helper).
#
#   cmake -DROOT=<directory> -P documented_environment.cmake

file(READ "${ROOT}/README.md" readme)
file(GLOB_RECURSE sources "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/src/*.y"
     "${ROOT}/src/*.l")

set(names "")
foreach(source IN LISTS sources)
  file(READ "${source}" text)
  string(REGEX MATCHALL "getenv[ \t\r\n]*\\([ \t\r\n]*\"[A-Za-z0-9_]+\"" calls "${text}")
  string(REGEX MATCHALL "\"TEMPRA_[A-Z0-9_]+\"" switches "${text}")
  foreach(found IN LISTS calls switches)
    string(REGEX REPLACE ".*\"([A-Za-z0-9_]+)\"$" "\\1" name "${found}")
    list(APPEND names "${name}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)

set(missing "")
foreach(name IN LISTS names)
  string(FIND "${readme}" "`${name}`" at)
  if(at EQUAL -1)
    list(APPEND missing "${name}")
  endif()
endforeach()

if(missing)
  list(JOIN missing " " missing)
  message(FATAL_ERROR "Environment variables read in src/ but not named in README.md: ${missing}")
endif()
list(JOIN names " " names)
message(STATUS "README.md names every environment variable read in src/: ${names}")
