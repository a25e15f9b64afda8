# The Windows program's resources: icon, version block and manifest, compiled by windres.
enable_language(RC)

set(ORVEXA_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR}/resources)

# Configures resources/orvexa.rc.in with the project's version into the build tree and adds it
# to `target`. The version block takes its four numbers from PROJECT_VERSION, tweak 0 if unset.
function(orvexa_add_windows_resources target)
  set(ORVEXA_RC_ICON_FILE ${PROJECT_SOURCE_DIR}/icons/icon.ico)
  set(ORVEXA_RC_MANIFEST_FILE ${ORVEXA_RESOURCES_DIR}/orvexa.manifest)
  set(tweak "${PROJECT_VERSION_TWEAK}")
  if("${tweak}" STREQUAL "")
    set(tweak 0)
  endif()
  set(ORVEXA_RC_VERSION_COMMAS
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${tweak}")

  set(rc_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${ORVEXA_RESOURCES_DIR}/orvexa.rc.in ${rc_file} @ONLY)
  # windres reports no dependencies; a changed icon or manifest must still rebuild the object.
  set_source_files_properties(${rc_file} PROPERTIES
    OBJECT_DEPENDS "${ORVEXA_RC_ICON_FILE};${ORVEXA_RC_MANIFEST_FILE}")
  target_sources(${target} PRIVATE ${rc_file})
endfunction()
