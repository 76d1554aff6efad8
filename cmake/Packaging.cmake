# Desktop integration and the Debian package. The application id is the one the program gives
# Qt (QApplication::setDesktopFileName), so the desktop shell can match the running window to
# its menu entry and icon.
set(VELBOMAT_APP_ID org.velbomat.Velbomat)

install(FILES ${PROJECT_SOURCE_DIR}/resources/${VELBOMAT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${VELBOMAT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/velbomat.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${VELBOMAT_APP_ID}.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velbomat)
set(CPACK_PACKAGE_VENDOR "Velbomat")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for home distillers, wine and pickle makers")
set(CPACK_PACKAGE_DESCRIPTION
    "Velbomat works out how much water brings rakia down to a desired strength, the strength\n"
    "and volume of a blend of two batches, the temperature correction of an alcoholmeter\n"
    "reading, and the sugar for wine or the salt for pickling brine. Its interface is in\n"
    "Bulgarian.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://velbomat.example.org")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships stripped programs; the debug information stays in the build tree.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME velbomat)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velbomat developers <velbomat@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the libraries the program really links (dpkg-shlibdeps), so it follows
# the Qt and C++ runtime of the machine that builds the package; CPack appends those to the
# fonts that the style sheet names, which no library pulls in and without which the menu's
# entries are cut, and to Qt's own Bulgarian texts (qtbase_bg.qm: the fields' context menu),
# without which a Bulgarian interface would offer English ones.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, qt6-translations-l10n")
# Recommended, not required: without Qt's Wayland plugin the program still runs on X11 and
# through Xwayland, and without xdg-open only the About box's links stay shut. apt installs
# recommended packages by default.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")

include(CPack)

if(VELBOMAT_TESTS)
    set(desktop_file ${PROJECT_SOURCE_DIR}/resources/${VELBOMAT_APP_ID}.desktop)
    set(metainfo_file ${PROJECT_SOURCE_DIR}/resources/${VELBOMAT_APP_ID}.metainfo.xml)
    # desktop-file-validate exits 0 on warnings; a warning is a fault all the same.
    add_test(NAME packaging.desktop_validate COMMAND desktop-file-validate ${desktop_file})
    set_tests_properties(packaging.desktop_validate PROPERTIES FAIL_REGULAR_EXPRESSION
                                                               "error|warning")
    add_test(NAME packaging.appstream_validate
             COMMAND appstreamcli validate --no-net --explain ${metainfo_file})
    # Builds the package from the finished build tree, so it needs the program built first.
    # Skipped (77) where a tool is missing, except in CI.
    add_test(NAME packaging.deb_contents
             COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/check-deb.sh ${PROJECT_BINARY_DIR}
                     ${VELBOMAT_APP_ID} ${PROJECT_VERSION}
                     ${PROJECT_SOURCE_DIR}/resources/style/emerald-dark.qss)
    set_tests_properties(packaging.deb_contents PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
