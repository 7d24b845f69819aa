# The game's icon, baked from the fruit art at the freedesktop sizes into icons/<N>x<N>/fruitlink.png of the
# build tree (not into assets/, which is shipped whole). The install step and the web build take it there.
set(FRUITLINK_ICON_SIZES 16 22 24 32 48 64 128 192 256 512)
set(FRUITLINK_ICONS ${CMAKE_BINARY_DIR}/icons)

add_executable(icon_baker
  tools/icon/IconBaker.cpp tools/icon/AppIcon.cpp
  tools/AssetSink.cpp tools/OggWriter.cpp tools/FontLibrary.cpp tools/FruitArt.cpp tools/Paint.cpp)
target_include_directories(icon_baker PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(icon_baker PRIVATE PkgConfig::CAIRO PkgConfig::FREETYPE2 PkgConfig::VORBISENC)
fruitlink_warnings(icon_baker)

set(FRUITLINK_ICON_FILES)
foreach(size IN LISTS FRUITLINK_ICON_SIZES)
  list(APPEND FRUITLINK_ICON_FILES ${FRUITLINK_ICONS}/${size}x${size}/fruitlink.png)
endforeach()
add_custom_command(
  OUTPUT ${FRUITLINK_ICON_FILES}
  COMMAND icon_baker ${FRUITLINK_ICONS} ${FRUITLINK_ICON_SIZES}
  DEPENDS icon_baker
  COMMENT "Baking the icon into ${FRUITLINK_ICONS}"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${FRUITLINK_ICON_FILES})

target_compile_definitions(fruitlink_tests PRIVATE
  FRUITLINK_ICON_BAKER="$<TARGET_FILE:icon_baker>"
  FRUITLINK_ICONS_DIR="${FRUITLINK_ICONS}")
add_dependencies(fruitlink_tests icons)
