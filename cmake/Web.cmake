# The browser build (emcmake): the engine, game and app layers as on the desktop, with the backends of
# platform/web/ in place of platform/desktop/, SDL2 and SQLite from the cache scripts/web fills, OpenAL
# from Emscripten, and the natively baked assets preloaded. No tests, benchmarks or baker: those run
# natively.
set(FRUITLINK_WEB_SDL2 "" CACHE PATH "SDL2 built with emcc (prefix with include/SDL2 and lib)")
set(FRUITLINK_WEB_SQLITE3 "" CACHE PATH "SQLite built with emcc (prefix with include and lib)")
set(FRUITLINK_WEB_ASSETS "" CACHE PATH "The natively baked assets folder")
foreach(var FRUITLINK_WEB_SDL2 FRUITLINK_WEB_SQLITE3 FRUITLINK_WEB_ASSETS)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} must name a folder (scripts/web sets it)")
  endif()
endforeach()

# The engine catches what a hook throws, so exceptions stay on at compile and link: WebAssembly's own
# (every browser since 2022), which cost nothing until one is thrown. Emscripten's JavaScript ones route
# every call that may throw through JavaScript: some 4 % of a slowed page's main thread.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Header-only libraries from the machine's include folder, staged alone: the whole of /usr/include
# would bring the host's C library headers in.
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/headers)
foreach(dir spdlog fmt nlohmann CLI stb)
  file(MAKE_DIRECTORY ${WEB_HEADERS})
  file(CREATE_LINK /usr/include/${dir} ${WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()

add_library(web_sdl2 STATIC IMPORTED)
set_target_properties(web_sdl2 PROPERTIES IMPORTED_LOCATION ${FRUITLINK_WEB_SDL2}/lib/libSDL2.a)
add_library(web_sqlite3 STATIC IMPORTED)
set_target_properties(web_sqlite3 PROPERTIES
  IMPORTED_LOCATION ${FRUITLINK_WEB_SQLITE3}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${FRUITLINK_WEB_SQLITE3}/include)

set(FRUITLINK_PLATFORM web)
include(${CMAKE_SOURCE_DIR}/cmake/Layers.cmake)
target_include_directories(platform_core SYSTEM PUBLIC ${WEB_HEADERS} ${WEB_HEADERS}/stb)
target_compile_definitions(platform_core PUBLIC FMT_HEADER_ONLY)
# Ahead of the SDL 1.3-era headers that Emscripten puts on the system path.
target_include_directories(platform_sdl BEFORE PUBLIC ${FRUITLINK_WEB_SDL2}/include/SDL2)
target_link_libraries(platform_sdl PUBLIC web_sdl2)
target_link_libraries(platform_web PRIVATE web_sqlite3)
# No install tree in the browser: the page names the preloaded /assets on the command line.
target_compile_definitions(app PRIVATE FRUITLINK_INSTALLED_ASSETS="assets")

# The SIMD blend, a module of its own compiled by the clang under Emscripten and carried in the game's as
# bytes: a browser without SIMD then refuses only it. build-web/wasm/blend.wasm is what the tests load.
find_program(FRUITLINK_WASM_CLANG NAMES clang-14 clang REQUIRED)
find_program(FRUITLINK_WASM_LD NAMES wasm-ld-14 wasm-ld REQUIRED)
find_program(FRUITLINK_WASM_DIS wasm-dis REQUIRED)
set(BLEND_SOURCE ${CMAKE_SOURCE_DIR}/platform/web/kernel/Blend.c)
set(BLEND_KERNEL ${CMAKE_BINARY_DIR}/blend.wasm)
set(BLEND_HEADER ${CMAKE_BINARY_DIR}/kernels/BlendKernel.h)
add_custom_command(
  OUTPUT ${BLEND_KERNEL} ${BLEND_HEADER}
  COMMAND ${FRUITLINK_WASM_CLANG} --target=wasm32 -O3 -msimd128 -ffreestanding -nostdlib -Wall -Werror
          -c -o ${CMAKE_BINARY_DIR}/blend.o ${BLEND_SOURCE}
  COMMAND ${FRUITLINK_WASM_LD} --no-entry --import-memory --strip-all -o ${BLEND_KERNEL} ${CMAKE_BINARY_DIR}/blend.o
  COMMAND ${CMAKE_COMMAND} -DKERNEL=${BLEND_KERNEL} -DHEADER=${BLEND_HEADER} -DNAME=kBlendKernel
          -DDIS=${FRUITLINK_WASM_DIS} -P ${CMAKE_SOURCE_DIR}/cmake/EmbedKernel.cmake
  DEPENDS ${BLEND_SOURCE} ${CMAKE_SOURCE_DIR}/cmake/EmbedKernel.cmake
  COMMENT "Building the SIMD blend"
  VERBATIM)
target_sources(platform_web PRIVATE ${BLEND_HEADER})
target_include_directories(platform_web PRIVATE ${CMAKE_BINARY_DIR}/kernels)

# The assets as the page loads them: the sounds as Ogg Vorbis where baked so, else as WAV, and the font
# cut down to the game's characters.
file(GLOB_RECURSE FONT_TEXT_SOURCES CONFIGURE_DEPENDS game/* toolkit/* app/* platform/* assets/*.json)
set(WEB_ASSETS ${CMAKE_BINARY_DIR}/assets)
add_custom_command(
  OUTPUT ${WEB_ASSETS}/.staged
  COMMAND ${CMAKE_COMMAND} -DFROM=${FRUITLINK_WEB_ASSETS} -DTO=${WEB_ASSETS} -DSOURCES=${CMAKE_SOURCE_DIR}
          -DFONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc -P ${CMAKE_SOURCE_DIR}/cmake/StageWebAssets.cmake
  DEPENDS ${FRUITLINK_WEB_ASSETS}/.copied ${CMAKE_SOURCE_DIR}/cmake/StageWebAssets.cmake ${FONT_TEXT_SOURCES}
  COMMENT "Staging the assets for the page in ${WEB_ASSETS}"
  VERBATIM)
add_custom_target(web_assets DEPENDS ${WEB_ASSETS}/.staged)

add_executable(fruitlink app/web/main.cpp)
add_dependencies(fruitlink web_assets)
target_link_libraries(fruitlink PRIVATE app)
fruitlink_warnings(fruitlink)
# Memory grows in small steps, so that its size stays near what the game uses, below the cap. The table
# of functions grows by the SIMD blend's.
target_link_options(fruitlink PRIVATE
  -lopenal -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB -sMAXIMUM_MEMORY=128MB -sMEMORY_GROWTH_LINEAR_STEP=8MB
  -sALLOW_TABLE_GROWTH=1
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  --preload-file ${WEB_ASSETS}@/assets
  --exclude-file ${WEB_ASSETS}/.staged)
set_property(TARGET fruitlink APPEND PROPERTY LINK_DEPENDS ${WEB_ASSETS}/.staged)
