# The browser build's libraries, under the same target names the desktop build gets from
# pkg-config and find_package, so the rest of the build never asks which one it is.
# Compiled libraries come from the prefix scripts/setup-web fills; header-only ones are
# linked there from their Debian packages.
set(TL_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "web builds of the native dependencies")
if(NOT EXISTS "${TL_WEB_PREFIX}/lib/libsqlite3.a")
  message(FATAL_ERROR "no web builds of the dependencies in ${TL_WEB_PREFIX}: run scripts/setup-web")
endif()
set(inc "${TL_WEB_PREFIX}/include")

function(tl_web_interface target)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFINES;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDES)
    set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${W_INCLUDES})
  endif()
  if(W_LIBS)
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${W_LIBS})
  endif()
  if(W_DEFINES)
    set_property(TARGET ${target} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${W_DEFINES})
  endif()
  if(W_LINK)
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_OPTIONS ${W_LINK})
  endif()
endfunction()

# No threads on the web: everything that runs behind the frame has a main-loop mode.
tl_web_interface(Threads::Threads)
tl_web_interface(glm::glm INCLUDES ${inc})
tl_web_interface(fmt::fmt INCLUDES ${inc} DEFINES FMT_HEADER_ONLY)
tl_web_interface(nlohmann_json::nlohmann_json INCLUDES ${inc})
tl_web_interface(SQLite::SQLite3 INCLUDES ${inc} LIBS ${TL_WEB_PREFIX}/lib/libsqlite3.a)
tl_web_interface(PkgConfig::BULLET INCLUDES ${inc}/bullet
  LIBS ${TL_WEB_PREFIX}/lib/libBulletDynamics.a ${TL_WEB_PREFIX}/lib/libBulletCollision.a
       ${TL_WEB_PREFIX}/lib/libLinearMath.a)
tl_web_interface(PkgConfig::STB INCLUDES ${inc} ${inc}/stb)
tl_web_interface(PkgConfig::GLFW LINK "SHELL:-s USE_GLFW=3")
tl_web_interface(PkgConfig::GLES LINK "SHELL:-s FULL_ES3=1" "SHELL:-s MIN_WEBGL_VERSION=2"
  "SHELL:-s MAX_WEBGL_VERSION=2")
tl_web_interface(PkgConfig::EGL)
tl_web_interface(PkgConfig::OPENAL LINK -lopenal)
set(TWEENY_INCLUDE_DIR ${inc} CACHE PATH "" FORCE)

# GoogleTest from Debian's sources, built with the project's own compiler.
if(TL_BUILD_TESTS)
  set(gt /usr/src/googletest)
  add_library(tl_web_gtest STATIC ${gt}/googletest/src/gtest-all.cc ${gt}/googlemock/src/gmock-all.cc)
  target_include_directories(tl_web_gtest SYSTEM PUBLIC ${gt}/googletest/include ${gt}/googlemock/include
    PRIVATE ${gt}/googletest ${gt}/googlemock)
  target_compile_definitions(tl_web_gtest PUBLIC GTEST_HAS_PTHREAD=0)
  add_library(tl_web_gtest_main STATIC ${gt}/googletest/src/gtest_main.cc)
  target_link_libraries(tl_web_gtest_main PUBLIC tl_web_gtest)
  add_library(GTest::gtest ALIAS tl_web_gtest)
  add_library(GTest::gmock ALIAS tl_web_gtest)
  add_library(GTest::gtest_main ALIAS tl_web_gtest_main)
endif()
