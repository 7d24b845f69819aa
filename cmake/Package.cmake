# `cpack -G DEB` in the build folder (or scripts/package) makes fruitlink_<version>_<arch>.deb from the
# install step; its library dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fruitlink)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${FRUITLINK_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "link puzzle: clear the board by linking pairs of equal fruit")
# Lines of at most 80 characters, as Debian's tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tap two tiles that show the same fruit: if a path of at most three straight"
  "lines through empty cells joins them, both vanish. Clear the board before the"
  "time bar runs out. Three timed modes of 1000 levels each, props (reshuffle,"
  "bomb, magnifier), combos, star ratings and saved progress. Made for phones in"
  "portrait; on the desktop the mouse stands in for a finger.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text is drawn with the system's CJK font (platform/render/Font.h), which no library pulls in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wqy-microhei)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
