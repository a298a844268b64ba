# What `cmake --install` and `cpack -G DEB` ship: the two programs, the game's files, the desktop
# entry, icons drawn by the game's own raster, AppStream metadata with screenshots the build
# takes of the game, and man pages. Paths are relative to the prefix, so an install can be moved.
include(GNUInstallDirs)

set(MANEKEN_HOMEPAGE "https://manekenrace.com" CACHE STRING
    "The game's web page; the metadata's screenshots are published under <page>/screenshots/")
set(MANEKEN_MAINTAINER "Maneken Race studio <games@manekenrace.com>" CACHE STRING
    "Maintainer named by the Debian package")
set(MANEKEN_ICON_NAME "${MANEKEN_APP_IDENTIFIER}")
set(MANEKEN_SHARE_DEST "${CMAKE_INSTALL_DATADIR}/maneken")
set(MANEKEN_PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")

# Icons: every size of the hicolor theme from 16 to 512 pixels, and the same art as SVG.
add_executable(maneken-icons app/maneken_icons_main.cpp)
target_link_libraries(maneken-icons PRIVATE maneken_game)
set(MANEKEN_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(MANEKEN_ICON_FILES "${MANEKEN_PACKAGING_OUT}/icons/scalable/apps/${MANEKEN_ICON_NAME}.svg")
foreach(size ${MANEKEN_ICON_SIZES})
  list(APPEND MANEKEN_ICON_FILES "${MANEKEN_PACKAGING_OUT}/icons/${size}x${size}/apps/${MANEKEN_ICON_NAME}.png")
endforeach()
add_custom_command(OUTPUT ${MANEKEN_ICON_FILES}
  COMMAND maneken-icons ${MANEKEN_PACKAGING_OUT}/icons ${MANEKEN_ICON_NAME}
  DEPENDS maneken-icons
  COMMENT "Drawing the game's icons")

# Screenshots of the real game, played headless by a script with a fixed seed.
set(MANEKEN_SCREENSHOTS menu shop race)
set(MANEKEN_SCREENSHOT_FILES)
foreach(shot ${MANEKEN_SCREENSHOTS})
  list(APPEND MANEKEN_SCREENSHOT_FILES "${MANEKEN_PACKAGING_OUT}/screenshots/${shot}.png")
endforeach()
# A fresh player each time, so the pictures never depend on an earlier run's progress.
file(MAKE_DIRECTORY ${MANEKEN_PACKAGING_OUT}/screenshots)
add_custom_command(OUTPUT ${MANEKEN_SCREENSHOT_FILES}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MANEKEN_PACKAGING_OUT}/screenshots/player
  COMMAND maneken --headless --seed 4 --script ${CMAKE_SOURCE_DIR}/packaging/screenshots.txt
          --data-dir ${MANEKEN_PACKAGING_OUT}/screenshots/player --trace ${MANEKEN_PACKAGING_OUT}/screenshots/trace.jsonl
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MANEKEN_PACKAGING_OUT}/screenshots/player
  WORKING_DIRECTORY ${MANEKEN_PACKAGING_OUT}/screenshots
  DEPENDS maneken ${CMAKE_SOURCE_DIR}/packaging/screenshots.txt
  COMMENT "Taking the screenshots of the metadata")

# Text files with the release and the names filled in.
configure_file(packaging/maneken.desktop.in ${MANEKEN_PACKAGING_OUT}/${MANEKEN_APP_IDENTIFIER}.desktop @ONLY)
configure_file(packaging/maneken.metainfo.xml.in ${MANEKEN_PACKAGING_OUT}/${MANEKEN_APP_IDENTIFIER}.metainfo.xml @ONLY)
set(MANEKEN_MAN_FILES)
foreach(page maneken maneken-sim)
  configure_file(packaging/${page}.6.in ${MANEKEN_PACKAGING_OUT}/man/${page}.6 @ONLY)
  # Compressed as Debian ships man pages; -n keeps the file the same from build to build.
  add_custom_command(OUTPUT ${MANEKEN_PACKAGING_OUT}/man/${page}.6.gz
    COMMAND gzip -9nf -k ${MANEKEN_PACKAGING_OUT}/man/${page}.6
    DEPENDS ${MANEKEN_PACKAGING_OUT}/man/${page}.6)
  list(APPEND MANEKEN_MAN_FILES ${MANEKEN_PACKAGING_OUT}/man/${page}.6.gz)
endforeach()

add_custom_target(maneken_packaging ALL DEPENDS ${MANEKEN_ICON_FILES} ${MANEKEN_SCREENSHOT_FILES} ${MANEKEN_MAN_FILES})

install(TARGETS maneken maneken-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/levels DESTINATION ${MANEKEN_SHARE_DEST} FILES_MATCHING PATTERN "*.tmj")
install(DIRECTORY data/locale DESTINATION ${MANEKEN_SHARE_DEST} FILES_MATCHING PATTERN "*.po")
install(FILES data/achievements.json DESTINATION ${MANEKEN_SHARE_DEST})
install(FILES ${MANEKEN_SCREENSHOT_FILES} DESTINATION ${MANEKEN_SHARE_DEST}/screenshots)
install(FILES ${MANEKEN_PACKAGING_OUT}/${MANEKEN_APP_IDENTIFIER}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MANEKEN_PACKAGING_OUT}/${MANEKEN_APP_IDENTIFIER}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${MANEKEN_PACKAGING_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${MANEKEN_MAN_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME maneken)
set(CPACK_PACKAGE_VENDOR "Maneken Race studio")
set(CPACK_PACKAGE_CONTACT "${MANEKEN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual side-view racing game with a jumping mannequin")
set(CPACK_PACKAGE_DESCRIPTION "Your mannequin races two bots over the laps of a looping track; it runs by\n\
itself, you tap to jump. Walls, ropes, slings, swings, stairs, teleports, springs,\n\
water and hills turn, carry and launch the runners. Won levels pay coins, which buy\n\
skins and win dances in the shop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MANEKEN_HOMEPAGE}")
# The libraries from what the programs link (dpkg-shlibdeps); the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Names in Chinese, Japanese and Korean draw with it; without it they show as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
