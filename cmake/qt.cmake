# The Qt backend, the program, the report pictures and the end-to-end tests.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Svg Network WebEngineCore WebEngineWidgets Test)
set(CMAKE_AUTOMOC ON)

file(GLOB PV_QT_SRC CONFIGURE_DEPENDS src/platform/qt/*.cpp src/platform/qt/*.h)
file(GLOB PV_ASSETS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} assets/*.svg)
# The report pictures, made from their sources into the program folder; they need no backend.
if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/images.cmake)
  include(${CMAKE_SOURCE_DIR}/cmake/images.cmake)
endif()
if(NOT PV_QT_SRC)
  return()
endif()
add_library(pv_qt STATIC ${PV_QT_SRC})
target_link_libraries(pv_qt PUBLIC pv_platform
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Svg Qt6::WebEngineCore Qt6::WebEngineWidgets)
if(PV_ASSETS)
  qt_add_resources(pv_qt pv_assets PREFIX / BASE ${CMAKE_SOURCE_DIR} FILES ${PV_ASSETS})
endif()

if(EXISTS ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  add_executable(pellorvane src/app/main.cpp)
  target_link_libraries(pellorvane PRIVATE pv_windows pv_qt)
  set_target_properties(pellorvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PV_PROGRAM_DIR})
  add_dependencies(pellorvane pv_data)
endif()

file(GLOB PV_E2E_SRC CONFIGURE_DEPENDS tests/e2e/*.cpp)
if(PV_E2E_SRC)
  add_executable(test_e2e ${PV_E2E_SRC})
  target_link_libraries(test_e2e PRIVATE pv_testsupport pv_qt Qt6::Network Qt6::Test GTest::gtest)
  gtest_discover_tests(test_e2e DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS e2e ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)
endif()

if(PV_BENCH)
  file(GLOB PV_QT_BENCH_SRC CONFIGURE_DEPENDS bench/qt/*.cpp)
  foreach(f ${PV_QT_BENCH_SRC})
    get_filename_component(n ${f} NAME_WE)
    add_executable(${n} ${f})
    target_link_libraries(${n} PRIVATE pv_windows pv_qt Qt6::Network)
  endforeach()
endif()

include(${CMAKE_SOURCE_DIR}/tools/screens/screens.cmake)
