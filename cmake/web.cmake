# The browser build's libraries: the ones scripts/build-web-deps built with
# emscripten into build/web-deps/prefix, under the names the native build's
# find_package and pkg-config calls give, so src/ links them unchanged.
set(TW_WEB_PREFIX ${PROJECT_SOURCE_DIR}/build/web-deps/prefix CACHE PATH "the web libraries' prefix")
if(NOT EXISTS ${TW_WEB_PREFIX}/.imgui)
  message(FATAL_ERROR "no web libraries in ${TW_WEB_PREFIX}: run scripts/build-web-deps (make web does)")
endif()
set(inc ${TW_WEB_PREFIX}/include)
set(lib ${TW_WEB_PREFIX}/lib)

# Threads on every object (the ad networks' threads run as web workers), and
# C++ exceptions, which the settings and command-line parsers throw.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
include_directories(SYSTEM ${inc} ${PROJECT_SOURCE_DIR}/cmake/web-compat)
# The compatibility <coroutine> (cmake/web-compat) goes through the experimental one, which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(Threads::Threads INTERFACE IMPORTED)
# WebGL 2 comes with emscripten's own libraries: nothing to link.
add_library(OpenGL::OpenGL INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${lib}/libSDL2.a INTERFACE_INCLUDE_DIRECTORIES ${inc}/SDL2)
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${lib}/libsqlite3.a)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${inc}/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)
add_library(PkgConfig::IMGUI STATIC IMPORTED)
set_target_properties(PkgConfig::IMGUI PROPERTIES IMPORTED_LOCATION ${lib}/libimgui.a
                      INTERFACE_INCLUDE_DIRECTORIES ${inc}/imgui INTERFACE_LINK_LIBRARIES SDL2::SDL2)
