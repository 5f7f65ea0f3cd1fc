# The direction of the layers: the shared module and the platform include nothing from the windows
# or the program above them. Included by the build, this file checks the sources when CMake
# configures and adds a step that checks them again whenever one changes; run with -P, it is that
# check.
set(PV_LAYER_ABOVE "workspace|setup|engine|report|app")

# Whether an included path lands in a layer above: looked up beside the including file or from
# src/, with "." and ".." worked out ("platform/../app/Forms.h" is "app/Forms.h") and any ".."
# above src/ dropped, as the old spelling "../app/Forms.h" was refused too.
function(pv_reaches_above root file path out)
  get_filename_component(dir "${file}" DIRECTORY)
  foreach(base "${dir}" "${root}/src")
    cmake_path(APPEND base "${path}" OUTPUT_VARIABLE full)
    cmake_path(NORMAL_PATH full)
    cmake_path(RELATIVE_PATH full BASE_DIRECTORY "${root}/src" OUTPUT_VARIABLE rel)
    string(REGEX REPLACE "^(\\.\\./)+" "" rel "${rel}")
    if(rel MATCHES "^(${PV_LAYER_ABOVE})/")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(pv_check_layers root)
  file(GLOB_RECURSE files "${root}/src/common/*" "${root}/src/platform/*")
  set(bad)
  foreach(f ${files})
    if(NOT f MATCHES "\\.(h|cpp)$")
      continue()
    endif()
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(l ${lines})
      if(NOT l MATCHES "include[ \t]*[<\"]([^>\"]*)[>\"]")
        continue()
      endif()
      pv_reaches_above("${root}" "${f}" "${CMAKE_MATCH_1}" above)
      if(above)
        file(RELATIVE_PATH rel "${root}" "${f}")
        string(STRIP "${l}" l)
        list(APPEND bad "  ${rel}: ${l}")
      endif()
    endforeach()
  endforeach()
  if(bad)
    list(JOIN bad "\n" text)
    message(FATAL_ERROR "src/common and src/platform must not include the layers above them "
                        "(${PV_LAYER_ABOVE}):\n${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  pv_check_layers("${PV_ROOT}")
  file(TOUCH "${PV_STAMP}")
  return()
endif()

pv_check_layers("${CMAKE_SOURCE_DIR}")
file(GLOB_RECURSE PV_LOWER_SRC CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/common/*.h ${CMAKE_SOURCE_DIR}/src/common/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/*.h ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
set(PV_LAYERS_STAMP ${CMAKE_BINARY_DIR}/layers.checked)
add_custom_command(OUTPUT ${PV_LAYERS_STAMP}
  COMMAND ${CMAKE_COMMAND} -DPV_ROOT=${CMAKE_SOURCE_DIR} -DPV_STAMP=${PV_LAYERS_STAMP}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${PV_LOWER_SRC} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Checking the includes of the shared module and the platform" VERBATIM)
add_custom_target(pv_layers DEPENDS ${PV_LAYERS_STAMP})
