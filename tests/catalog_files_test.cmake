# The catalogs' generator (cmake/catalog_files.cmake) on the real catalogs and on copies with one
# fault each, which must stop it with a message naming the catalog and key; then what it writes
# from texts that need escaping in a desktop entry, an AppStream file and an NSIS script.
#   cmake -DCATALOGS=DIR -DGENERATOR=FILE -DTEMPLATES=DIR -DWORK_DIR=DIR -P catalog_files_test.cmake
# TEMPLATES is the folder of the desktop entry's and AppStream file's templates.
cmake_minimum_required(VERSION 3.25)

set(failures 0)
macro(fail text)
  message("FAIL: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# Runs the generator: generate(KIND CATALOG_DIR OUTPUT RESULT_VARIABLE MESSAGE_VARIABLE)
function(generate kind catalogs output result_var message_var)
  set(arguments -DCATALOGS=${catalogs} -DKIND=${kind} -DOUTPUT=${output})
  if(kind STREQUAL "desktop")
    list(APPEND arguments -DTEMPLATE=${TEMPLATES}/com.orvexa.app.desktop.in)
  elseif(kind STREQUAL "metainfo")
    list(APPEND arguments -DTEMPLATE=${TEMPLATES}/com.orvexa.app.metainfo.xml.in)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} -P ${GENERATOR}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${message_var} "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

foreach(kind check desktop metainfo nsis)
  generate(${kind} ${CATALOGS} ${WORK_DIR}/real.${kind} result said)
  if(NOT result EQUAL 0)
    fail("the real catalogs stop the ${kind} generator: ${said}")
  endif()
endforeach()

# One fault each: NAME CATALOG (code) what is done to it, and what the message must say. Each
# case starts from a fresh copy of the real catalogs.
file(READ ${CATALOGS}/en.json english)
string(JSON first_key MEMBER "${english}" 0)
set(cases
    "missing_key|de|REMOVE|${first_key}||de.json lacks \"${first_key}\""
    "extra_key|ja|SET|extra.text|\"Extra\"|ja.json has \"extra.text\", which the English"
    "empty_text|zh-TW|SET|${first_key}|\"\"|zh-TW.json: \"${first_key}\" is empty"
    "not_a_text|ko|SET|${first_key}|[\"a\"]|ko.json: \"${first_key}\" is not a text"
    "missing_in_english|en|REMOVE|${first_key}||has \"${first_key}\", which the English"
    "other_placeholder|ru|SET|${first_key}|\"{folder}\"|ru.json: \"${first_key}\" names the"
    "not_json|tr|WRITE|||tr.json is not a JSON object")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 code)
  list(GET fields 2 action)
  list(GET fields 3 key)
  list(GET fields 4 value)
  list(GET fields 5 wanted)
  set(dir ${WORK_DIR}/${name})
  file(COPY ${CATALOGS}/ DESTINATION ${dir} FILES_MATCHING PATTERN "*.json")
  file(READ ${dir}/${code}.json json)
  if(action STREQUAL "REMOVE")
    string(JSON json REMOVE "${json}" "${key}")
  elseif(action STREQUAL "SET")
    string(JSON json SET "${json}" "${key}" "${value}")
  else()
    set(json "{\"header.title\": ")
  endif()
  file(WRITE ${dir}/${code}.json "${json}")
  foreach(kind check desktop)
    generate(${kind} ${dir} ${dir}/out.${kind} result said)
    if(result EQUAL 0)
      fail("${name}: the ${kind} generator went on")
    elseif(NOT said MATCHES "The language catalogs")
      fail("${name}: the ${kind} generator failed, but not on the catalogs: ${said}")
    else()
      string(FIND "${said}" "${wanted}" at)
      if(at EQUAL -1)
        fail("${name}: the message does not say '${wanted}': ${said}")
      endif()
    endif()
    if(EXISTS ${dir}/out.${kind})
      fail("${name}: the ${kind} generator wrote its file")
    endif()
  endforeach()
endforeach()

# A catalog without an installer language, and an installer text with a placeholder the
# installer does not fill, stop the installer's generator.
set(dir ${WORK_DIR}/nsis_faults)
file(COPY ${CATALOGS}/ DESTINATION ${dir} FILES_MATCHING PATTERN "*.json")
file(COPY_FILE ${CATALOGS}/de.json ${dir}/nl.json)
foreach(code en de es fr it ja ko nl pt-BR ru tr zh-CN zh-TW)
  file(READ ${dir}/${code}.json json)
  string(JSON json SET "${json}" installer.testOnly "\"{colour}\"")
  file(WRITE ${dir}/${code}.json "${json}")
endforeach()
generate(nsis ${dir} ${dir}/out.nsh result said)
foreach(wanted "nl.json has no installer language" "\"installer.testOnly\" names {colour}")
  string(FIND "${said}" "${wanted}" at)
  if(result EQUAL 0 OR at EQUAL -1)
    fail("nsis_faults: the message does not say '${wanted}': ${said}")
  endif()
endforeach()

# Texts with what each format must escape, in English and German, each written as the format
# reads it back.
set(dir ${WORK_DIR}/escaping)
file(MAKE_DIRECTORY ${dir})
file(WRITE ${dir}/en.json [=[{
  "desktop.genericName": "Viewer \\ back",
  "desktop.comment": "Line one\nline two",
  "desktop.keywords": "a",
  "appstream.summary": "Tom & <Jerry>",
  "appstream.description": "It's \"quoted\"",
  "installer.closingProgram":
    "Closing {program} in {folder}: 100$ \"now\"\nand {file}, {version}, {hive}, {page}"
}]=])
file(WRITE ${dir}/de.json [=[{
  "desktop.genericName": "Anzeige",
  "desktop.comment": "Zeile",
  "desktop.keywords": "c",
  "appstream.summary": "A&B",
  "appstream.description": "Ä",
  "installer.closingProgram": "{page} {hive} {version} {file} {folder} {program} schließen"
}]=])
set(expected_desktop
    "GenericName=Viewer \\\\ back\nGenericName[de]=Anzeige\n"
    "Comment=Line one\\nline two\nComment[de]=Zeile\n"
    "Keywords=a\nKeywords[de]=c\n")
set(expected_metainfo
    "  <summary>Tom &amp; &lt;Jerry&gt;</summary>\n  <summary xml:lang=\"de\">A&amp;B</summary>\n"
    "    <p>It's \"quoted\"</p>\n    <p xml:lang=\"de\">Ä</p>\n")
set(expected_nsis
    "!insertmacro MUI_LANGUAGE \"English\"\n!insertmacro MUI_LANGUAGE \"German\"\n"
    "LangString ClosingProgram \${LANG_ENGLISH} \"Closing \${PRODUCT_NAME} in $R0: 100$$ "
    "$\\\"now$\\\"$\\nand $R3, $WebView2Version, $UserHiveName, \${WEBVIEW2_PAGE}\"\n"
    "LangString ClosingProgram \${LANG_GERMAN} \"\${WEBVIEW2_PAGE} $UserHiveName "
    "$WebView2Version $R3 $R0 \${PRODUCT_NAME} schließen\"\n")
foreach(kind desktop metainfo nsis)
  generate(${kind} ${dir} ${dir}/out.${kind} result said)
  if(NOT result EQUAL 0)
    fail("escaping: the ${kind} generator failed: ${said}")
    continue()
  endif()
  file(READ ${dir}/out.${kind} written)
  foreach(part IN LISTS expected_${kind})
    string(FIND "${written}" "${part}" at)
    if(at EQUAL -1)
      fail("escaping: the ${kind} file lacks '${part}':\n${written}")
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
list(LENGTH cases count)
message("The real catalogs, ${count} faults in a catalog, the installer's faults and escaping")
