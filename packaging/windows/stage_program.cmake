# Copies orvexa.exe into the installer's staging folder without its debugging information, and
# fails when it needs a DLL of the compiler's, which the installer does not ship.
#   cmake -DPROGRAM=orvexa.exe -DOUTPUT=stage/orvexa.exe -DSTRIP=strip -DOBJDUMP=objdump
#         "-DTOOLCHAIN_LIBRARY_DIRS=dir;dir" -P stage_program.cmake
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
execute_process(COMMAND ${STRIP} --strip-all -o ${OUTPUT} ${PROGRAM} COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND ${OBJDUMP} -p ${OUTPUT} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
foreach(import ${imports})
  string(REPLACE "DLL Name: " "" dll "${import}")
  foreach(dir ${TOOLCHAIN_LIBRARY_DIRS})
    file(GLOB found LIST_DIRECTORIES false ${dir}/*.dll)
    foreach(candidate ${found})
      get_filename_component(name ${candidate} NAME)
      string(TOLOWER "${name}" name)
      string(TOLOWER "${dll}" wanted)
      if(name STREQUAL wanted)
        file(REMOVE ${OUTPUT})
        message(FATAL_ERROR "orvexa.exe needs ${dll} (${candidate}), which the installer does not "
                            "ship: link it statically (cmake/mingw-w64-x86_64.cmake) or add it "
                            "to packaging/windows/orvexa.nsi.")
      endif()
    endforeach()
  endforeach()
endforeach()
