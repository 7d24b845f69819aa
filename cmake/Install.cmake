# `cmake --install`: the game, its baked assets, the desktop entry, the icons, the AppStream metadata, the
# manual page and the package documents, at the GNU locations below the prefix.
# Debian keeps games in games/ (on its players' PATH); -DCMAKE_INSTALL_BINDIR=bin for other systems.
set(CMAKE_INSTALL_BINDIR games CACHE PATH "Where the game is installed, below the prefix")
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(FRUITLINK_DATA_DIR ${CMAKE_INSTALL_DATADIR}/fruitlink)

# The installed game finds its assets from its own folder, so the tree can be moved or unpacked anywhere.
file(RELATIVE_PATH FRUITLINK_INSTALLED_ASSETS
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/fruitlink)
target_compile_definitions(app PUBLIC FRUITLINK_INSTALLED_ASSETS="${FRUITLINK_INSTALLED_ASSETS}")

set(FRUITLINK_DIST ${CMAKE_SOURCE_DIR}/dist)
# Reverse-DNS under the reserved .example domain until the game has a home of its own.
set(FRUITLINK_APP_ID example.fruitlink.fruitlink)
set(FRUITLINK_CONTACT "fruitlink developers <fruitlink@fruitlink.example>")
set(FRUITLINK_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
configure_file(${FRUITLINK_DIST}/fruitlink.6.in ${FRUITLINK_DIST_OUT}/fruitlink.6 @ONLY)
# Debian keeps a package's changelog; one entry for this version, dated by SOURCE_DATE_EPOCH when set.
string(TIMESTAMP FRUITLINK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${FRUITLINK_DIST}/changelog.in ${FRUITLINK_DIST_OUT}/changelog @ONLY)

# Manual pages and changelogs are installed compressed; -n keeps the bytes free of the time of the build.
set(FRUITLINK_COMPRESSED ${FRUITLINK_DIST_OUT}/fruitlink.6.gz ${FRUITLINK_DIST_OUT}/changelog.gz)
add_custom_command(
  OUTPUT ${FRUITLINK_COMPRESSED}
  COMMAND gzip -9nkf fruitlink.6 changelog
  DEPENDS ${FRUITLINK_DIST_OUT}/fruitlink.6 ${FRUITLINK_DIST_OUT}/changelog
  WORKING_DIRECTORY ${FRUITLINK_DIST_OUT}
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(compressed_docs ALL DEPENDS ${FRUITLINK_COMPRESSED})

install(TARGETS fruitlink RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The build's stamp files (.baked, .copied) stay behind.
install(DIRECTORY ${FRUITLINK_ASSETS}/ DESTINATION ${FRUITLINK_DATA_DIR} PATTERN ".*" EXCLUDE)
# The desktop entry and the metadata are named after the AppStream component ID.
install(FILES ${FRUITLINK_DIST}/${FRUITLINK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FRUITLINK_DIST}/${FRUITLINK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS FRUITLINK_ICON_SIZES)
  install(FILES ${FRUITLINK_ICONS}/${size}x${size}/fruitlink.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${FRUITLINK_DIST_OUT}/fruitlink.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${FRUITLINK_DIST}/copyright ${FRUITLINK_DIST_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
