# Installation and the Debian package. The programs go to bin/ and their data to
# share/drevalon/, where the installed game looks for it relative to its executable; the desktop
# entry, AppStream data, MIME types, icons and man pages go where the desktop finds them.

set(DREVALON_ID org.qxz.Drevalon)
set(DREVALON_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# Installing copies what is built; `cmake --build` first, then `cmake --install` or cpack. So the
# package does not wait for the test programs to build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS drevalon-cli RUNTIME DESTINATION bin)
install(FILES ${DREVALON_PACKAGING}/man/drevalon-cli.1 DESTINATION share/man/man1)

if(TARGET drevalon)
    install(TARGETS drevalon RUNTIME DESTINATION bin)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/drevalon)
    install(FILES ${DREVALON_PACKAGING}/${DREVALON_ID}.desktop DESTINATION share/applications)
    install(FILES ${DREVALON_PACKAGING}/${DREVALON_ID}.metainfo.xml DESTINATION share/metainfo)
    install(FILES ${DREVALON_PACKAGING}/${DREVALON_ID}.mime.xml
        DESTINATION share/mime/packages RENAME ${DREVALON_ID}.xml)
    install(DIRECTORY ${DREVALON_PACKAGING}/icons/ DESTINATION share/icons)
    install(FILES ${DREVALON_PACKAGING}/man/drevalon.6 DESTINATION share/man/man6)

    # Installs into a temporary folder and checks the installed game from there.
    add_test(NAME InstalledTree
        COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(InstalledTree PROPERTIES TIMEOUT 60 LABELS install)
endif()

set(CPACK_PACKAGE_NAME drevalon)
set(CPACK_PACKAGE_VENDOR QXZ)
set(CPACK_PACKAGE_CONTACT "Drevalon developers <drevalon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "box-pushing puzzle game with collections of trovask levels")
# The lines dpkg shows below the summary.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A man walks through a small maze and pushes boxes onto targets, one at a"
    "time and never pulling. Level collections are read from text files; moves"
    "are undone and redone, solutions replayed, compared and kept in a personal"
    "database. With drevalon-cli, which reads collections and replays solutions"
    "without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs link come from dpkg-shlibdeps; Qt's window-system plugins are loaded
# at run time, so no link shows them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
