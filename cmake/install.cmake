# Installation and the Debian package.
#
#   cmake --install build --prefix P   installs
#     P/bin/brivex
#     P/lib/brivex/plugins/libbrivex_sound.so
#                                       (found from the executable's folder;
#                                       private, so no ldconfig for it)
#     P/share/brivex/                   help, agreement, MEDIA/Chimes.wav
#     P/share/applications, P/share/metainfo, P/share/icons/hicolor,
#     P/share/man/man1                  the desktop entry, AppStream
#                                       metainfo, the icon, the man page
#     P/share/doc/brivex                copyright and changelog
#   cpack -G DEB (in build/)            builds the Debian package of that.
#
# Nothing of the source or build tree is compiled into the program: it finds
# its sound library and resources from its own folder, the build tree
# included (a "resources" link beside the executable, as a portable copy
# keeps them).
set(BRIVEX_APP_ID example.tandrel.Brivex)
set(BRIVEX_DIST ${PROJECT_SOURCE_DIR}/dist/linux)

if(NOT EXISTS ${PROJECT_BINARY_DIR}/resources)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/resources ${PROJECT_BINARY_DIR}/resources SYMBOLIC)
endif()

# The installed program carries no debug information (and with it no path of
# the build); -DBRIVEX_INSTALL_STRIP=OFF keeps it.
option(BRIVEX_INSTALL_STRIP "Strip the installed program and sound library" ON)
if(BRIVEX_INSTALL_STRIP)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()
install(TARGETS brivex RUNTIME DESTINATION bin)
install(TARGETS brivex_sound LIBRARY DESTINATION lib/brivex/plugins)
install(FILES resources/Anleitung.html resources/Anleitung.mht resources/Lizenz.rtf
  DESTINATION share/brivex)
install(FILES resources/MEDIA/Chimes.wav DESTINATION share/brivex/MEDIA)
install(FILES ${BRIVEX_DIST}/${BRIVEX_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${BRIVEX_DIST}/${BRIVEX_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The icon: drawn as SVG, rendered to PNG for the hicolor theme's fixed sizes.
set(BRIVEX_ICON_SIZES 16 22 24 32 48 64 128 256)
add_executable(icon_png ${BRIVEX_DIST}/icon_png.cpp)
target_link_libraries(icon_png PRIVATE Qt6::Gui)
set(brivex_icon_pngs)
foreach(size IN LISTS BRIVEX_ICON_SIZES)
  list(APPEND brivex_icon_pngs ${PROJECT_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/brivex.png)
endforeach()
add_custom_command(OUTPUT ${brivex_icon_pngs}
  # (A sanitized build's leak check would count the caches Qt keeps to the end.)
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:icon_png>
    ${BRIVEX_DIST}/brivex.svg ${PROJECT_BINARY_DIR}/icons/hicolor ${BRIVEX_ICON_SIZES}
  DEPENDS icon_png ${BRIVEX_DIST}/brivex.svg
  COMMENT "Rendering the program's icon" VERBATIM)
# The man page, compressed as Debian keeps them.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/brivex.1.gz
  COMMAND sh -c "gzip -9n -c '${BRIVEX_DIST}/brivex.1' > '${PROJECT_BINARY_DIR}/brivex.1.gz'"
  DEPENDS ${BRIVEX_DIST}/brivex.1 VERBATIM)
add_custom_target(brivex_desktop_files ALL DEPENDS ${brivex_icon_pngs} ${PROJECT_BINARY_DIR}/brivex.1.gz)
install(FILES ${BRIVEX_DIST}/brivex.svg DESTINATION share/icons/hicolor/scalable/apps)
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor/ DESTINATION share/icons/hicolor)
install(FILES ${PROJECT_BINARY_DIR}/brivex.1.gz DESTINATION share/man/man1)
# The package's copyright and its changelog (compressed, as Debian keeps it).
configure_file(${BRIVEX_DIST}/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND sh -c "gzip -9n -c '${PROJECT_BINARY_DIR}/changelog' > '${PROJECT_BINARY_DIR}/changelog.gz'"
  DEPENDS ${PROJECT_BINARY_DIR}/changelog VERBATIM)
add_custom_target(brivex_doc_files ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${BRIVEX_DIST}/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION share/doc/brivex)

# The Debian package: what the program links comes from dpkg-shlibdeps; what
# it loads or reads at run time is named here (the spelling dictionary, the
# fonts the windows ask for, Qt's German texts, the icon theme and its SVG
# support, the desktop's document opener).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brivex)
set(CPACK_PACKAGE_VENDOR Tandrel)
set(CPACK_PACKAGE_CONTACT "Tandrel <info@tandrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Beschriftungen nach Buchstabenhöhe kalkulieren")
# The long description (CPack puts the summary above it as the synopsis).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Brivex kalkuliert Beschriftungen für Schilder- und Werbetechniker: Text\neingeben, Buchstabenhöhe wählen, und der Preis folgt jeder Taste. Dazu\nPreislisten, Textcontainer, Angebotsdruck, Terminplaner, Kalender,\nTaschenrechner und Datensicherung.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tandrel.example/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "hunspell-de-de, fonts-liberation2, qt6-translations-l10n, adwaita-icon-theme | breeze-icon-theme, libqt6svg6, xdg-utils")
include(CPack)
