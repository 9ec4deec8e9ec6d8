# Optional libraries of frd's readers, each found quietly; FRD_WITH_<NAME>
# tells the sources which are there.
# The MinGW-w64 cross build finds them in the folder
# scripts/build-windows-libraries.sh builds, and links them into frd.exe.
find_package(PROJ CONFIG QUIET)
find_package(pugixml CONFIG QUIET)
find_package(nlohmann_json CONFIG QUIET)
find_package(ZLIB QUIET)
find_path(FRD_MINIZIP_INCLUDE unzip.h PATH_SUFFIXES minizip)
find_library(FRD_MINIZIP_LIBRARY minizip)

set(FRD_FORMAT_LIBRARIES "")
# On Windows PROJ's database and the EGM96 grid ship in bin/proj/ beside
# frd.exe, which reads them there.
if(TARGET PROJ::proj AND WIN32)
  find_file(FRD_PROJ_DATABASE proj.db PATH_SUFFIXES share/proj NO_DEFAULT_PATH ONLY_CMAKE_FIND_ROOT_PATH
    PATHS /)
  find_file(FRD_GEOID_GRID egm96_15.gtx PATH_SUFFIXES share/proj NO_DEFAULT_PATH ONLY_CMAKE_FIND_ROOT_PATH
    PATHS /)
  if(FRD_PROJ_DATABASE AND FRD_GEOID_GRID)
    set(FRD_PROJ_DATA_FOLDER ${CMAKE_BINARY_DIR}/bin/proj)
    add_custom_command(OUTPUT ${FRD_PROJ_DATA_FOLDER}/proj.db ${FRD_PROJ_DATA_FOLDER}/egm96_15.gtx
      COMMAND ${CMAKE_COMMAND} -E make_directory ${FRD_PROJ_DATA_FOLDER}
      COMMAND ${CMAKE_COMMAND} -E copy ${FRD_PROJ_DATABASE} ${FRD_GEOID_GRID} ${FRD_PROJ_DATA_FOLDER}
      DEPENDS ${FRD_PROJ_DATABASE} ${FRD_GEOID_GRID}
      COMMENT "Copying PROJ's database and the EGM96 grid beside frd.exe")
    add_custom_target(frd_proj_data DEPENDS ${FRD_PROJ_DATA_FOLDER}/proj.db ${FRD_PROJ_DATA_FOLDER}/egm96_15.gtx)
    add_dependencies(frd_lib frd_proj_data)
    target_compile_definitions(frd_lib PRIVATE FRD_PROJ_DATA_BESIDE_PROGRAM=1)
  else()
    message(STATUS "frd: PROJ found without its database or the EGM96 grid; frd.exe is built without PROJ")
  endif()
endif()
if(TARGET PROJ::proj AND (NOT WIN32 OR TARGET frd_proj_data))
  target_compile_definitions(frd_lib PUBLIC FRD_WITH_PROJ=1)
  target_link_libraries(frd_lib PRIVATE PROJ::proj)
  list(APPEND FRD_FORMAT_LIBRARIES PROJ)
endif()
if(TARGET pugixml::pugixml OR TARGET pugixml)
  target_compile_definitions(frd_lib PUBLIC FRD_WITH_PUGIXML=1)
  target_sources(frd_lib PRIVATE formats/xml_track_reader.cpp)
  if(TARGET pugixml::pugixml)
    target_link_libraries(frd_lib PRIVATE pugixml::pugixml)
  else()
    target_link_libraries(frd_lib PRIVATE pugixml)
  endif()
  list(APPEND FRD_FORMAT_LIBRARIES pugixml)
endif()
# minizip before zlib, which it calls: static libraries link in that order.
if(TARGET ZLIB::ZLIB)
  target_compile_definitions(frd_lib PUBLIC FRD_WITH_ZLIB=1)
  list(APPEND FRD_FORMAT_LIBRARIES zlib)
  if(FRD_MINIZIP_INCLUDE AND FRD_MINIZIP_LIBRARY)
    target_compile_definitions(frd_lib PUBLIC FRD_WITH_MINIZIP=1)
    target_include_directories(frd_lib SYSTEM PRIVATE ${FRD_MINIZIP_INCLUDE})
    target_link_libraries(frd_lib PRIVATE ${FRD_MINIZIP_LIBRARY})
    list(APPEND FRD_FORMAT_LIBRARIES minizip)
  endif()
  target_link_libraries(frd_lib PRIVATE ZLIB::ZLIB)
endif()
if(TARGET nlohmann_json::nlohmann_json)
  target_compile_definitions(frd_lib PUBLIC FRD_WITH_JSON=1)
  target_sources(frd_lib PRIVATE formats/readsb_reader.cpp)
  target_link_libraries(frd_lib PRIVATE nlohmann_json::nlohmann_json)
  list(APPEND FRD_FORMAT_LIBRARIES nlohmann-json)
endif()
message(STATUS "frd readers built with: ${FRD_FORMAT_LIBRARIES}")
