# The page: the game compiled to timberlane.js + .wasm + .data, and the shell around it, in
# build-web/www (the folder a static host serves). The fonts go in cut down to the glyphs the
# game draws; the sizes of every part are printed at the end.
set(TL_WEB_WWW "${CMAKE_BINARY_DIR}/www" CACHE PATH "the page's folder")
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(font_dir /usr/share/fonts/truetype/dejavu)
# Printable ASCII and the few symbols the HUD uses.
set(glyphs "U+0020-007E,U+00A9,U+00B0,U+00D7,U+2022,U+2026,U+2190-2193,U+2605,U+2713,U+266A,U+20AC")
set(data_dir ${CMAKE_BINARY_DIR}/page-data)
set(fonts)
foreach(f DejaVuSans DejaVuSans-Bold)
  add_custom_command(OUTPUT ${data_dir}/${f}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${data_dir}
    COMMAND ${PYFTSUBSET} ${font_dir}/${f}.ttf --unicodes=${glyphs} --no-hinting
            --desubroutinize --no-glyph-names --notdef-outline --output-file=${data_dir}/${f}.ttf
    DEPENDS ${font_dir}/${f}.ttf VERBATIM)
  list(APPEND fonts ${data_dir}/${f}.ttf)
endforeach()
add_custom_target(tl_page_fonts DEPENDS ${fonts})

add_executable(timberlane ${CMAKE_SOURCE_DIR}/app/web/WebMain.cpp)
target_link_libraries(timberlane PRIVATE tl_app)
add_dependencies(timberlane tl_page_fonts)
set_target_properties(timberlane PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TL_WEB_WWW})
target_link_options(timberlane PRIVATE
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s INVOKE_RUN=0"
  "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_tl_state_json,_tl_suspend"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=callMain,ccall,UTF8ToString,FS,IDBFS,addRunDependency,removeRunDependency"
  "SHELL:-s FORCE_FILESYSTEM=1"
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${data_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${data_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/scene.json@/content/scene.json")
set_property(TARGET timberlane APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
  ${CMAKE_SOURCE_DIR}/content/scene.json ${fonts})

# The shell, stamped with a version of this build for the offline cache, and the sizes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB shell_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell/*)
add_custom_target(page ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/pack.py ${CMAKE_SOURCE_DIR}/web/shell ${TL_WEB_WWW}
  DEPENDS timberlane ${shell_files} ${CMAKE_SOURCE_DIR}/web/pack.py
  COMMENT "" VERBATIM)
