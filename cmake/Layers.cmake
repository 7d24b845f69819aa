# The engine's layers and the game above them, one library each. A layer exports only its own folders,
# through an include folder in the build tree that links to them alone, so that an include against the
# direction (core reaching render, the engine reaching the game) does not compile. FRUITLINK_PLATFORM
# names the folder of the platform's backends: desktop or web.
#
#   platform_core                       scene graph, clock, routines, tweens, resources, log, store
#   platform_audio  platform_input      each its interface and portable code, on the core
#   platform_render platform_ui         the UI also sees input and render
#   platform_openal                     the OpenAL sound output both platforms use
#   platform_sdl                        window, event translation, presentation of both SDL platforms
#   platform_desktop | platform_web     the one platform's backends
#   game                                toolkit/ and game/
#   app                                 the command line, driver and tools
function(fruitlink_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "FOLDERS;LINKS")
  set(include ${CMAKE_BINARY_DIR}/include/${target})
  set(sources)
  foreach(folder ${LAYER_FOLDERS})
    get_filename_component(parent ${include}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${include}/${folder} SYMBOLIC)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER found EXCLUDE REGEX ".*/main\\.cpp$")
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${include})
  target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
  fruitlink_warnings(${target})
endfunction()

set(FRUITLINK_BACKENDS platform_${FRUITLINK_PLATFORM})
fruitlink_layer(platform_core FOLDERS platform/core)
# A lower layer declares what a higher one defines (the core the sound output, the codecs, the log
# console and the store; openal and sdl their device and display backends), so the layers link as one
# group of archives, repeated often enough for a definition that itself needs a lower layer.
target_link_libraries(platform_core INTERFACE $<LINK_ONLY:${FRUITLINK_BACKENDS}>)
set_property(TARGET platform_core PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
fruitlink_layer(platform_audio FOLDERS platform/audio LINKS platform_core)
fruitlink_layer(platform_input FOLDERS platform/input LINKS platform_core)
fruitlink_layer(platform_render FOLDERS platform/render LINKS platform_core)
fruitlink_layer(platform_ui FOLDERS platform/ui LINKS platform_input platform_render)
fruitlink_layer(platform_openal FOLDERS platform/openal LINKS platform_audio)
fruitlink_layer(platform_sdl FOLDERS platform/sdl LINKS platform_audio platform_ui)
fruitlink_layer(${FRUITLINK_BACKENDS} FOLDERS platform/${FRUITLINK_PLATFORM} LINKS platform_sdl platform_openal)

# The game's design ties toolkit/ and game/ to each other; neither reaches a backend.
fruitlink_layer(game FOLDERS toolkit game LINKS platform_audio platform_ui)
fruitlink_layer(app FOLDERS app LINKS game ${FRUITLINK_BACKENDS})
# The version lives only in project(); --version and the package read it from here.
target_compile_definitions(app PUBLIC FRUITLINK_VERSION="${PROJECT_VERSION}")
