# The layer check on small trees: each holds one include of a layer above, spelt one way, in
# src/common or src/platform, and the check must stop on it; a tree with only allowed includes
# passes. Run with -P, given PV_CHECK (the check's file) and PV_WORK (a folder of its own).
set(bad_includes
  "src/common/A.h|#include \"app/Forms.h\""
  "src/common/A.h|#include \"./app/Forms.h\""
  "src/platform/A.cpp|#include \"platform/../app/Forms.h\""
  "src/platform/A.cpp|#include \"../app/Forms.h\""
  "src/platform/qt/A.cpp|#include \"../../app/Forms.h\""
  "src/platform/qt/A.cpp|#include \"../../../src/setup/Domain.h\""
  "src/common/A.cpp|  #  include <engine/./Operating.h>"
  "src/common/A.cpp|#include \"common/./../report//Report.h\" // trailing words"
  "src/platform/sim/A.h|#include \"../sim/../../workspace/Menu.h\"")
set(good_includes
  "#include \"platform/Files.h\""
  "#include \"../platform/Files.h\""
  "#include \"common/../platform/runtime.h\""
  "#include \"./Case.h\""
  "#include <QtCore/QString>"
  "#include \"platform/qt/../forms.h\""
  "#include \"apps/Other.h\""
  "#include \"platform/app/Forms.h\"")

set(failed)
function(run_check tree result output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DPV_ROOT=${tree} -DPV_STAMP=${tree}/stamp -P ${PV_CHECK}
    RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE o)
  set(${result} "${r}" PARENT_SCOPE)
  set(${output} "${o}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${PV_WORK}")
set(n 0)
foreach(entry ${bad_includes})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 file)
  list(GET entry 1 line)
  math(EXPR n "${n} + 1")
  set(tree "${PV_WORK}/bad${n}")
  file(WRITE "${tree}/src/platform/Fine.h" "#pragma once\n#include \"platform/runtime.h\"\n")
  file(WRITE "${tree}/${file}" "#pragma once\n${line}\n")
  run_check("${tree}" r o)
  if(r EQUAL 0 OR NOT o MATCHES "must not include")
    list(APPEND failed "not refused: ${file}: ${line}")
  elseif(NOT o MATCHES "${file}:")
    list(APPEND failed "refused without naming ${file}: ${o}")
  endif()
endforeach()

set(tree "${PV_WORK}/good")
list(JOIN good_includes "\n" lines)
file(WRITE "${tree}/src/common/A.h" "#pragma once\n${lines}\n")
file(WRITE "${tree}/src/platform/qt/A.cpp" "${lines}\n")
file(WRITE "${tree}/src/setup/B.cpp" "#include \"app/Forms.h\"\n")  # the layers above may
run_check("${tree}" r o)
if(NOT r EQUAL 0)
  list(APPEND failed "an allowed tree refused: ${o}")
endif()

file(REMOVE_RECURSE "${PV_WORK}")
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "${text}")
endif()
