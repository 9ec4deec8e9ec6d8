# Without the SDK's .lib files, a MinGW-w64 build links against import
# libraries made with dlltool from .def files that list the host's functions.
find_program(TARNWICK_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
foreach(library XPLM_64 XPWidgets_64)
  set(import ${CMAKE_BINARY_DIR}/lib${library}.a)
  add_custom_command(OUTPUT ${import}
    COMMAND ${TARNWICK_DLLTOOL} -d ${CMAKE_CURRENT_LIST_DIR}/${library}.def -l ${import}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${library}.def
    COMMENT "Import library for ${library}.dll")
  add_custom_target(${library}_import DEPENDS ${import})
  add_dependencies(tarnwick_plugin ${library}_import)
  target_link_libraries(tarnwick_plugin PRIVATE ${import})
endforeach()
