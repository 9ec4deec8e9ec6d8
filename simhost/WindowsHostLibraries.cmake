# On Windows a plug-in imports the host's API from three DLLs by name:
# XPLM_64.dll, XPWidgets_64.dll and OPENGL32.dll. The host stays one library,
# simhost.dll, holding the one host of the process and its driver API; the
# three named DLLs are pure export forwarders into it, each listing exactly
# the functions of the library it stands for (the same lists the plug-in's
# import libraries are made from), so the plug-in, the tests and the tools
# all reach the same host.
set_target_properties(simhost PROPERTIES PREFIX "")
target_compile_definitions(simhost PRIVATE XPLM_DEFINING_API)
# The driver API is C++ and keeps growing: export it whole rather than mark
# every declaration.
target_link_options(simhost PRIVATE -Wl,--export-all-symbols)

set(SIMHOST_FORWARDER_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/forwarder.c)
file(WRITE ${SIMHOST_FORWARDER_SOURCE} "/* Export forwarders only: no code of its own. */\n")
foreach(library XPLM_64 XPWidgets_64 OPENGL32)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/${library}.def lines)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/${library}.def)
  set(forwards "LIBRARY ${library}.dll\nEXPORTS\n")
  foreach(line ${lines})
    string(STRIP "${line}" name)
    if(name MATCHES "^(gl|XP)[A-Za-z0-9_]+$")
      string(APPEND forwards "  ${name} = simhost.${name}\n")
    endif()
  endforeach()
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${library}_forward.def)
  file(WRITE ${def} "${forwards}")
  add_library(${library}_forwarder SHARED ${SIMHOST_FORWARDER_SOURCE} ${def})
  set_target_properties(${library}_forwarder PROPERTIES PREFIX "" OUTPUT_NAME ${library})
  add_dependencies(simhost ${library}_forwarder)
endforeach()

# The test programs and tools use MinGW's C++ runtime as DLLs beside them.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}")
    message(FATAL_ERROR "MinGW-w64 runtime ${runtime} not found")
  endif()
  file(COPY ${runtime_path} DESTINATION ${CMAKE_BINARY_DIR}/bin)
endforeach()
