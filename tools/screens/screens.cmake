# pv_screens: pictures of the program's windows, for developers (built into build/).
add_executable(pv_screens ${CMAKE_SOURCE_DIR}/tools/screens/main.cpp)
target_link_libraries(pv_screens PRIVATE pv_windows pv_qt Qt6::Test)
target_compile_definitions(pv_screens PRIVATE PV_PROGRAM_DIR="${PV_PROGRAM_DIR}")
set_target_properties(pv_screens PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
