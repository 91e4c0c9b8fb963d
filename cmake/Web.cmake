# The browser build's page (included from the top CMakeLists under emscripten): gravecare.js and
# gravecare.wasm, the content folder and the first levels' graves as the preloaded package
# gravecare.data (mounted at /content and /generated), and the page itself, all in the build
# folder; scripts/web.sh copies them to out/web with the later graves (app/web/later.js). The
# graves are drawn by the native content tool (gc_assetgen, a host program) and split by
# scripts/web-graves.mjs: GC_WEB_GENERATED names the first package's share.
if(NOT GC_WEB_GENERATED OR NOT EXISTS "${GC_WEB_GENERATED}")
  message(FATAL_ERROR "GC_WEB_GENERATED must name the graves drawn by a native build (scripts/web.sh does it)")
endif()
# The page's copy of the content folder, its pictures lightened for the download (scripts/web.sh
# writes it); without one the content folder goes as it is.
if(NOT GC_WEB_CONTENT)
  set(GC_WEB_CONTENT "${CMAKE_SOURCE_DIR}/content")
endif()
add_executable(gravecare app/web/WebMain.cpp)
target_link_libraries(gravecare PRIVATE gc_app)
set(GC_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_gc_store_finished,_gc_status,_gc_locate,_gc_game_ms,_gc_page_sideways
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/app/web/library.js"
  # One SHELL: group each, as CMake would merge repeated options into one.
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/store.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/later.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/sound.js"
  "--preload-file=${GC_WEB_CONTENT}@/content"
  "--preload-file=${GC_WEB_GENERATED}@/generated"
  "--exclude-file=*.md"
  "--exclude-file=*/.webassets"
  "--exclude-file=*/.webfonts")
target_link_options(gravecare PRIVATE ${GC_WEB_LINK})
set_property(TARGET gravecare APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/web/store.js ${CMAKE_SOURCE_DIR}/app/web/later.js ${CMAKE_SOURCE_DIR}/app/web/sound.js
  ${CMAKE_SOURCE_DIR}/app/web/library.js)
configure_file(${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
