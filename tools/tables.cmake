# Checks that the generated gb18030 index still matches the npm package it is made from.
find_program(ORVEXA_NODE node REQUIRED)
add_test(NAME gb18030_index_matches_package
         COMMAND ${ORVEXA_NODE} ${PROJECT_SOURCE_DIR}/tools/gen_gb18030_index.mjs --check)
