# The program as a page: palvo.js + palvo.wasm + palvo.data (the assets, preloaded into
# the in-memory file system at /assets), with the page and its loader beside them in
# the build folder's site/ directory, which is what gets served.
set(PALVO_SITE "${CMAKE_BINARY_DIR}/site")
set(PALVO_WEB_CJK_FONT "fonts/DroidSansFallbackFull.ttf")
file(WRITE "${CMAKE_BINARY_DIR}/palvo-link.rsp" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
set_target_properties(palvo PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PALVO_SITE}" SUFFIX ".js")
target_link_options(palvo PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web,worker
  # What SDL2's own emscripten audio code calls in JavaScript; in a response file, as
  # the names start with a $ that no shell quoting survives the generator's escaping.
  "@${CMAKE_BINARY_DIR}/palvo-link.rsp"
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_palvo_drive,_palvo_bot,_palvo_plain_button,_palvo_frame_stats
  -lidbfs.js "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--exclude-file=*/${PALVO_WEB_CJK_FONT}")
# The CJK fallback font is more than half of the assets' download, and only the Chinese
# and Japanese tables need it: it is a package of its own (palvo-cjk.data with its
# loader palvo-cjk.js), which the page fetches before the program starts only for a
# browser whose first language is one of those (index.html).
add_custom_command(OUTPUT "${PALVO_SITE}/palvo-cjk.data" "${PALVO_SITE}/palvo-cjk.js"
  COMMAND python3 /usr/share/emscripten/tools/file_packager.py "${PALVO_SITE}/palvo-cjk.data"
    --preload "${CMAKE_SOURCE_DIR}/assets/${PALVO_WEB_CJK_FONT}@/assets/${PALVO_WEB_CJK_FONT}"
    "--js-output=${PALVO_SITE}/palvo-cjk.js" --no-node
  DEPENDS "${CMAKE_SOURCE_DIR}/assets/${PALVO_WEB_CJK_FONT}"
  COMMENT "web: the CJK font package")
add_custom_target(palvo_web_cjk DEPENDS "${PALVO_SITE}/palvo-cjk.data" "${PALVO_SITE}/palvo-cjk.js")
add_dependencies(palvo palvo_web_cjk)
if(PALVO_WEB_THREADS)
  # Both workers exist before main runs, so a wait on one never needs the page's event loop.
  target_link_options(palvo PRIVATE -sPTHREAD_POOL_SIZE=2)
endif()
set_property(TARGET palvo APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
# The page asks for cross-origin isolation only when the build has threads.
if(PALVO_WEB_THREADS)
  set(PALVO_WEB_THREADS_JS true)
else()
  set(PALVO_WEB_THREADS_JS false)
endif()
configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${PALVO_SITE}/index.html" @ONLY)

# Unity builds for our own libraries (every build has them, see CMakeLists.txt), in larger
# batches here: each file pays emcc's start and the heavy headers once per batch.
set_target_properties(${PALVO_ENGINE_LAYER_TARGETS} palvo_game PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
# A batch is one translation unit, so two files of it that define the same file-local
# name (a helper, a struct, a constant in an anonymous namespace) no longer compile.
# The names each file defines at the start of a line (where this code base keeps its
# file-local ones) are gathered, and every file that shares one with another file is
# compiled on its own.
set(_files ${PALVO_ENGINE_SOURCES} ${PALVO_GAME_SOURCES})
set(_names "")
foreach(f ${_files})
  file(STRINGS "${f}" _lines REGEX "^[A-Za-z_]")
  set(_mine "")
  foreach(line IN LISTS _lines)
    set(_name "")
    if(line MATCHES "^(namespace|extern|template|typedef|#)")
      # not a definition of a name of its own
    elseif(line MATCHES "^(struct|class|enum|enum class|union) ([A-Za-z_][A-Za-z0-9_]*)")
      set(_name "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^using ([A-Za-z_][A-Za-z0-9_]*) =")
      set(_name "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[^(=]*[ *&]([A-Za-z_][A-Za-z0-9_]*) *(\\(|=|\\[|{|;)")
      set(_name "${CMAKE_MATCH_1}")
    endif()
    if(_name AND NOT _name MATCHES "^(namespace|return|main|operator)$")
      list(APPEND _mine "${_name}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _mine)
  foreach(n IN LISTS _mine)
    list(APPEND _names "${n}")
    list(APPEND _where_${n} "${f}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _names)
set(_alone "")
foreach(n IN LISTS _names)
  list(LENGTH _where_${n} _count)
  if(_count GREATER 1)
    list(APPEND _alone ${_where_${n}})
  endif()
endforeach()
list(REMOVE_DUPLICATES _alone)
list(LENGTH _alone _alone_count)
list(LENGTH _files _files_count)
message(STATUS "web: ${_alone_count} of ${_files_count} sources compile alone (file-local names shared with another file)")
set_source_files_properties(${_alone} DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
