# ctest: cmake -DARCHIVO=<capas_motor.txt> -P ComprobarCapas.cmake
#        cmake -DRAIZ=<source folder> -P ComprobarCapas.cmake
#        cmake -DMENSAJES=<capas_mensajes.txt> -P ComprobarCapas.cmake
#
# With MENSAJES (run on every build, before the engine libraries): fails when a source of
# an engine library (one line each: "<library>: <file>;<file>...") shows a box or asks
# the user through the message service. The engine returns what happened; the window
# that called it tells the user. The service's own files are the one exception.
if(DEFINED MENSAJES)
  file(STRINGS "${MENSAJES}" bibliotecas)
  set(errores "")
  foreach(linea ${bibliotecas})
    string(REGEX MATCH "^([^:]+): (.*)$" _ "${linea}")
    set(biblioteca "${CMAKE_MATCH_1}")
    set(fuentes "${CMAKE_MATCH_2}")
    foreach(f ${fuentes})
      get_filename_component(nombre "${f}" NAME)
      if(nombre MATCHES "^mensajes\\.(h|cpp)$" OR NOT EXISTS "${f}")
        continue()
      endif()
      # Read whole and cut at the line ends; ';', '\\' and brackets would cut or join the
      # lines of a CMake list, so they are changed first (the lines are only shown).
      file(READ "${f}" texto)
      string(REPLACE "\\" "/" texto "${texto}")
      string(REPLACE ";" "," texto "${texto}")
      string(REPLACE "[" "(" texto "${texto}")
      string(REPLACE "]" ")" texto "${texto}")
      string(REPLACE "\n" ";" lineas "${texto}")
      set(numero 0)
      foreach(l IN LISTS lineas)
        math(EXPR numero "${numero} + 1")
        if(NOT l MATCHES "(^|[^A-Za-z0-9_])(MsgBox|InputBox|MostrarAviso|ServicioMensajesRegistrado|TomarRespuesta)[ \t]*\\("
           OR l MATCHES "^[ \t]*(//|\\*)")
          continue()  # no call, or a comment
        endif()
        string(STRIP "${l}" l)
        string(APPEND errores "  ${biblioteca}: ${f}:${numero}: ${l}\n")
      endforeach()
    endforeach()
  endforeach()
  if(errores)
    message(FATAL_ERROR "An engine library shows a message (return a result, let the window show it):\n${errores}")
  endif()
  message(STATUS "The engine libraries show no message")
  return()
endif()
#
# With RAIZ (run on every build, before the editor and shell libraries): fails when a
# window folder includes a folder it must not build on: editor/ including shell/,
# masters/, documents/ or contracts/; shell/ including contracts/ or documents/.
if(DEFINED RAIZ)
  set(reglas "editor:shell|masters|documents|contracts" "shell:contracts|documents")
  set(errores "")
  foreach(regla ${reglas})
    string(REPLACE ":" ";" partes "${regla}")
    list(GET partes 0 carpeta)
    list(GET partes 1 prohibidas)
    file(GLOB fuentes "${RAIZ}/${carpeta}/*.h" "${RAIZ}/${carpeta}/*.cpp")
    foreach(f ${fuentes})
      file(STRINGS "${f}" lineas REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${prohibidas})/")
      foreach(l ${lineas})
        file(RELATIVE_PATH r "${RAIZ}" "${f}")
        string(APPEND errores "  ${r}: ${l}\n")
      endforeach()
    endforeach()
  endforeach()
  if(errores)
    message(FATAL_ERROR "A folder includes one below which it does not build:\n${errores}")
  endif()
  message(STATUS "editor/ and shell/ include only what they build on")
  return()
endif()

# With ARCHIVO:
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
