# The language catalogs (catalogs/<BCP 47 tag>.json, one flat object of texts by key) checked and
# turned into C++ at configure time: every catalog must hold exactly the English catalog's keys,
# each a non-empty text, or the build stops, so no language ever shows a blank. The program's own
# texts are taken from them into a table of CatalogTexts (shell/catalog.h).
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

  file(READ ${folder}/en.json english)
  string(JSON key_count LENGTH "${english}")
  math(EXPR last "${key_count} - 1")
  set(english_keys)
  foreach(index RANGE ${last})
    string(JSON key MEMBER "${english}" ${index})
    list(APPEND english_keys "${key}")
  endforeach()

  set(entries "")
  foreach(file ${catalog_files})
    get_filename_component(code ${file} NAME_WE)
    file(READ ${file} catalog)
    string(JSON type ERROR_VARIABLE error TYPE "${catalog}")
    if(error OR NOT type STREQUAL "OBJECT")
      message(FATAL_ERROR "${file}: not a JSON object of texts ${error}")
    endif()
    string(JSON count LENGTH "${catalog}")
    math(EXPR catalog_last "${count} - 1")
    foreach(index RANGE ${catalog_last})
      string(JSON key MEMBER "${catalog}" ${index})
      if(NOT key IN_LIST english_keys)
        message(FATAL_ERROR "${file}: \"${key}\" is not a key of the English catalog")
      endif()
    endforeach()
    foreach(key ${english_keys})
      string(JSON text ERROR_VARIABLE error GET "${catalog}" "${key}")
      if(error OR text STREQUAL "")
        message(FATAL_ERROR "${file}: the text \"${key}\" is missing or empty")
      endif()
    endforeach()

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
