# The language catalogs (catalogs/<BCP 47 tag>.json, one flat object of texts by key) checked and
# turned into C++ at configure time: a catalog that lacks one of the English catalog's keys, has
# one more, or leaves one empty stops the build (cmake/catalog_files.cmake), so no language ever
# shows a blank. The program's own texts are taken into a table of CatalogTexts (shell/catalog.h).
#   orvexa_generate_catalog_source(OUTPUT_FILE)
function(orvexa_generate_catalog_source output)
  set(folder ${PROJECT_SOURCE_DIR}/catalogs)
  file(GLOB catalog_files CONFIGURE_DEPENDS ${folder}/*.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${catalog_files})
  list(SORT catalog_files)

  # The keys the program's own texts come from, and the CatalogTexts field each fills.
  set(fields page_lost pageLost.engineStopped
             page_load_failed pageLost.loadFailed
             runtime_missing setupFailure.runtimeMissing
             other_setup_failure setupFailure.other
             technical_reason setupFailure.reasonLabel)

  # The catalogs are checked by the one check every generator of them runs.
  execute_process(COMMAND ${CMAKE_COMMAND} -DCATALOGS=${folder} -DKIND=check
                          -P ${PROJECT_SOURCE_DIR}/cmake/catalog_files.cmake
                  RESULT_VARIABLE status ERROR_VARIABLE faults)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The language catalogs are not whole:${faults}")
  endif()

  set(entries "")
  foreach(file ${catalog_files})
    get_filename_component(code ${file} NAME_WE)
    file(READ ${file} catalog)
    string(APPEND entries "    {.code = \"${code}\"")
    set(pairs ${fields})
    while(pairs)
      list(POP_FRONT pairs field key)
      string(JSON text GET "${catalog}" "${key}")
      if(text MATCHES "\\)catalog\"")
        message(FATAL_ERROR "${file}: \"${key}\" holds the literal's closing )catalog\"")
      endif()
      string(APPEND entries ",\n     .${field} = R\"catalog(${text})catalog\"")
    endwhile()
    string(APPEND entries "},\n")
  endforeach()

  file(CONFIGURE OUTPUT ${output} @ONLY CONTENT "\
// Made from catalogs/*.json when the build is configured.
#include \"shell/catalog.h\"

namespace orvexa::shell {

namespace {

constexpr CatalogTexts kCatalogs[] = {
@entries@};

}  // namespace

std::span<const CatalogTexts> catalogs() { return kCatalogs; }

}  // namespace orvexa::shell
")
endfunction()
