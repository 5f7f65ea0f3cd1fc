# The report template: one markup file in the source tree, embedded into the program with its
# LF line ends turned into CR LF. Included by the build, this file adds the step that makes the
# source; run with -P, it is that step.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${PV_IN}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # A checkout that turned the line ends into CR LF already gives the same bytes.
  string(REPLACE "0x0d," "" bytes "${bytes}")
  string(REPLACE "0x0a," "0x0d,0x0a,\n" bytes "${bytes}")
  file(WRITE "${PV_OUT}.tmp"
    "// Made by the build from src/report/report_template.html; do not edit.\n"
    "#include <string_view>\n"
    "namespace pv {\n"
    "namespace {\n"
    "const char kBytes[] = {\n${bytes}};\n"
    "}  // namespace\n"
    "extern const std::string_view kReportTemplateText;\n"
    "const std::string_view kReportTemplateText{kBytes, sizeof kBytes};\n"
    "}  // namespace pv\n")
  file(COPY_FILE "${PV_OUT}.tmp" "${PV_OUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${PV_OUT}.tmp")
  return()
endif()

set(PV_REPORT_TEMPLATE_SRC ${CMAKE_SOURCE_DIR}/src/report/report_template.html)
set(PV_REPORT_TEMPLATE_CPP ${CMAKE_BINARY_DIR}/generated/report/ReportTemplateText.cpp)
add_custom_command(OUTPUT ${PV_REPORT_TEMPLATE_CPP}
  COMMAND ${CMAKE_COMMAND} -DPV_IN=${PV_REPORT_TEMPLATE_SRC} -DPV_OUT=${PV_REPORT_TEMPLATE_CPP}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${PV_REPORT_TEMPLATE_SRC} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Embedding the report template" VERBATIM)
target_sources(pv_windows PRIVATE ${PV_REPORT_TEMPLATE_CPP})
