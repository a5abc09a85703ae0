# Fails when a folder of src/ includes a folder above it. The folders stand in layers, and
# includes run one way, from the top down:
#
#   app (start-up, one program per folder, the screen flow)
#   session, home, history (the screens and their logic)
#   state (the run-long state)
#   ui, art (window services, views, palette; pictures drawn in code)
#   data (the files)
#
# The three screen folders stand side by side: one may use another's Qt-free logic (a file listed
# for mitoran_core), never its windows, so that no screen includes another screen. A form's custom
# widget headers count as includes.
#
#   cmake -DLIST_FILE=<files, one a line> -DCORE_LIST=<core files, one a line> -DSOURCE_DIR=<src>
#         [-DSTAMP=<file>] -P <this script>

set(layer_data 0)
set(layer_art 2)
set(layer_ui 2)
set(layer_state 3)
set(layer_session 4)
set(layer_home 4)
set(layer_history 4)
set(layer_app 5)
set(screen_layer 4)

file(STRINGS "${LIST_FILE}" files)
file(STRINGS "${CORE_LIST}" core_files)
set(problems "")
foreach(file IN LISTS files)
  if(NOT file MATCHES "\\.(h|hpp|cpp|ui)$")
    continue()
  endif()
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
  if(NOT shown MATCHES "^([a-z_]+)/")
    continue()
  endif()
  set(folder "${CMAKE_MATCH_1}")
  if(NOT DEFINED layer_${folder})
    string(APPEND problems "\n  ${shown}: the folder ${folder}/ has no layer in cmake/check_layers.cmake")
    continue()
  endif()
  set(own ${layer_${folder}})

  if(file MATCHES "\\.ui$")
    file(STRINGS "${file}" lines REGEX "<header[^>]*>[^<]+</header>")
  else()
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  endif()
  foreach(line IN LISTS lines)
    if(line MATCHES "<header[^>]*>([^<]+)</header>")
      set(name "${CMAKE_MATCH_1}")
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(name "${CMAKE_MATCH_1}")
    else()
      continue()
    endif()
    if(NOT name MATCHES "^([a-z_]+)/" OR NOT EXISTS "${SOURCE_DIR}/${name}")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(NOT DEFINED layer_${target} OR target STREQUAL folder)
      continue()
    endif()
    set(theirs ${layer_${target}})
    if(theirs GREATER own)
      string(APPEND problems "\n  ${shown} includes ${name}: ${target}/ stands above ${folder}/")
    elseif(theirs EQUAL screen_layer AND own EQUAL screen_layer)
      list(FIND core_files "${SOURCE_DIR}/${name}" at)
      if(at EQUAL -1)
        string(APPEND problems
               "\n  ${shown} includes ${name}: another screen folder's windows, not its logic")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes must run from app/ down through the screens, state/, ui/ and "
          "art/ to data/:${problems}\n"
          "Ask for what a screen needs by signal (the screen flow in app/ wires it), or move shared "
          "logic down into a lower folder.")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
