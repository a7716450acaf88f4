# velmara_library(<name> DEPENDS <libs...>)
# A static library from every .cpp/.h of the calling folder, with Qt precompiled headers.
function(velmara_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB fuentes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT fuentes MATCHES "\\.cpp")
    return()  # a folder whose first sources have not landed yet
  endif()
  add_library(${name} STATIC ${fuentes})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  target_precompile_headers(${name} REUSE_FROM velmara_pch)
endfunction()

# velmara_test(<name> DEPENDS <libs...>): one GoogleTest executable from the calling
# test folder; every test becomes its own CTest entry.
function(velmara_test name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB fuentes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT fuentes)
    return()
  endif()
  add_executable(${name} ${fuentes})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} velmara_apoyo GTest::gtest)
  target_precompile_headers(${name} REUSE_FROM velmara_pch)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
