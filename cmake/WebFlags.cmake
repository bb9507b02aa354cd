# Compiler and linker settings of the browser build. Small beats fast here: the page is
# downloaded on a phone, and the frame spends its time in the GPU, not in our code.
option(TL_WEB_EXCEPTIONS "catch C++ exceptions (the test build; the page leaves them out)" OFF)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-Oz)
  add_link_options(-Oz)
endif()
if(TL_WEB_EXCEPTIONS)
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()
add_link_options("SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=33554432")
