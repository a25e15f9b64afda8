# Fails when a built program's read-only data names the folder it was built from: the source
# locations that its reports carry must be relative to the project.
#   cmake -DOBJCOPY=... -DPROGRAM=... -DSECTION=.rodata -DSOURCE_DIR=... -P check_source_paths.cmake
set(data ${PROGRAM}.data-section)
execute_process(COMMAND ${OBJCOPY} --only-section=${SECTION} -O binary ${PROGRAM} ${data}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot read ${SECTION} of ${PROGRAM}")
endif()
file(STRINGS ${data} texts)
file(REMOVE ${data})
set(relative "")
foreach(text IN LISTS texts)
  string(FIND "${text}" "${SOURCE_DIR}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} names the build folder: ${text}")
  endif()
  if(text MATCHES "^native/.*\\.cpp$")
    list(APPEND relative ${text})
  endif()
endforeach()
# The check means something only if the program does carry source locations.
if(NOT relative)
  message(FATAL_ERROR "${PROGRAM} names no source file in ${SECTION}; nothing was checked")
endif()
list(JOIN relative ", " relative)
message(STATUS "source locations: ${relative}")
