# The report page's pictures: rendered from assets/report/*.svg into JPEG files in the program
# folder, at the pixel sizes the page writes into its image tags.
add_executable(make_images ${CMAKE_SOURCE_DIR}/tools/make_images/main.cpp)
target_link_libraries(make_images PRIVATE Qt6::Gui Qt6::Svg)

set(PV_REPORT_IMAGES
  rep_back=200x200
  rep_l=217x59
  stats=102x20
  rep_d=102x20
  rep_3=109x20
  rep_2=114x20)

set(PV_REPORT_IMAGES_OUT)
foreach(entry ${PV_REPORT_IMAGES})
  string(REPLACE "=" ";" entry ${entry})
  list(GET entry 0 n)
  list(GET entry 1 size)
  set(src ${CMAKE_SOURCE_DIR}/assets/report/${n}.svg)
  set(out ${PV_PROGRAM_DIR}/${n}.jpg)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PV_PROGRAM_DIR}
    COMMAND make_images --size ${size} --quality 92 ${src} ${out}
    DEPENDS make_images ${src}
    COMMENT "Rendering ${n}.jpg"
    VERBATIM)
  list(APPEND PV_REPORT_IMAGES_OUT ${out})
endforeach()
add_custom_target(pv_report_images ALL DEPENDS ${PV_REPORT_IMAGES_OUT})
# The program folder is complete only with them: whatever builds the starter data builds these.
add_dependencies(pv_data pv_report_images)

# The skin's pictures and the tool, checked by a test of their own.
add_executable(test_pictures ${CMAKE_SOURCE_DIR}/tools/make_images/pictures_test.cpp)
target_link_libraries(test_pictures PRIVATE Qt6::Gui Qt6::Svg GTest::gtest)
target_compile_definitions(test_pictures PRIVATE
  PV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PV_PROGRAM_DIR="${PV_PROGRAM_DIR}"
  PV_MAKE_IMAGES="$<TARGET_FILE:make_images>")
add_dependencies(test_pictures pv_report_images)
gtest_discover_tests(test_pictures DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS unit ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
