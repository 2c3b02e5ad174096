# Writes OUTPUT, a source file whose BuildId() names the build of this tree: the version, the commit
# git describes (when the tree is a checkout) and a digest of the program's sources as they are now.
# Run at every build; OUTPUT is rewritten only when the id changes, so an unchanged tree rebuilds
# nothing.
#
# cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -P BuildId.cmake

file(GLOB_RECURSE sources LIST_DIRECTORIES false "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h"
     "${SOURCE_DIR}/src/*.txt")
list(APPEND sources "${SOURCE_DIR}/CMakeLists.txt")
list(SORT sources)
# Each file's path (below the tree) and digest, so that an edit, a new file and a removed one all
# change the id.
set(listing "")
foreach(path IN LISTS sources)
  file(SHA256 "${path}" digest)
  file(RELATIVE_PATH name "${SOURCE_DIR}" "${path}")
  string(APPEND listing "${name} ${digest}\n")
endforeach()
string(SHA256 tree "${listing}")
string(SUBSTRING "${tree}" 0 12 tree)

# The commit alone (no --dirty: the digest tells the changes, and describe then only reads).
execute_process(COMMAND git describe --always WORKING_DIRECTORY "${SOURCE_DIR}"
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                RESULT_VARIABLE git_result)
if(git_result EQUAL 0 AND NOT commit STREQUAL "")
  set(id "${VERSION}+${commit}.${tree}")
else()
  set(id "${VERSION}+src.${tree}")
endif()

set(text "// Written at every build by cmake/BuildId.cmake; do not edit.\n#include \"app/BuildId.h\"\n\nconst char* BuildId() {\n    return \"${id}\";\n}\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
