# ctest: cmake -DARCHIVO=<capas_motor.txt> -P ComprobarCapas.cmake
# Fails when an engine library (one line each: "<library>: <links>") links Qt Widgets,
# Qt GUI or Qt PrintSupport, directly or through another library, or when no engine
# library was listed at all.
file(STRINGS "${ARCHIVO}" lineas)
set(vistas 0)
foreach(linea ${lineas})
  string(REGEX MATCH "^([^:]+): (.*)$" _ "${linea}")
  set(biblioteca "${CMAKE_MATCH_1}")
  set(enlaces "${CMAKE_MATCH_2}")
  math(EXPR vistas "${vistas} + 1")
  if(enlaces MATCHES "Qt6?::(Widgets|Gui|PrintSupport)")
    message(FATAL_ERROR "${biblioteca} links ${CMAKE_MATCH_0}: ${enlaces}")
  endif()
  message(STATUS "${biblioteca}: Qt Core only")
endforeach()
foreach(necesaria velmara_platform velmara_kernel velmara_documents velmara_contracts velmara_budget_motor)
  if(NOT lineas MATCHES "(^|;)${necesaria}:")
    message(FATAL_ERROR "${necesaria} is not built as an engine library")
  endif()
endforeach()
