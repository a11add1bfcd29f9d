# The program as a page: palvo.js + palvo.wasm + palvo.data (the assets, preloaded into
# the in-memory file system at /assets), with the page and its loader beside them in
# the build folder's site/ directory, which is what gets served.
set(PALVO_SITE "${CMAKE_BINARY_DIR}/site")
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
  -sEXPORTED_FUNCTIONS=_main,_palvo_drive,_palvo_bot,_palvo_frame_stats
  -lidbfs.js "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets")
if(PALVO_WEB_THREADS)
  # Both workers exist before main runs, so a wait on one never needs the page's event loop.
  target_link_options(palvo PRIVATE -sPTHREAD_POOL_SIZE=2)
endif()
set_property(TARGET palvo APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
foreach(f index.html)
  configure_file("${CMAKE_SOURCE_DIR}/web/${f}" "${PALVO_SITE}/${f}" COPYONLY)
endforeach()

# Unity builds for our own libraries: each file pays emcc's start and the heavy headers
# (json, glm) once per batch instead of once per file.
set_target_properties(palvo_engine palvo_game PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
# Files that keep file-local names (g_current, State) which others of a batch use too
# are compiled on their own.
set(_own_names "")
foreach(f ${PALVO_ENGINE_SOURCES} ${PALVO_GAME_SOURCES})
  file(STRINGS "${f}" _hits REGEX "g_current|^struct State ")
  if(_hits)
    list(APPEND _own_names "${f}")
  endif()
endforeach()
set_source_files_properties(${_own_names} DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
