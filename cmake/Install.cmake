# Installing and packaging the game.
#
# The program goes to <prefix>/games, as Debian does with games (/usr/games is on every
# player's PATH, and the man page is in section 6); -DGRUBLER_INSTALL_BINDIR=bin installs it
# to <prefix>/bin instead, for a prefix such as ~/.local. The data goes to
# <prefix>/share/grubler, which the program finds as ../share/grubler beside its own folder,
# so any prefix works without a rebuild. Saves never go into the prefix: an installed game
# keeps them in $XDG_DATA_HOME/grubler.
include(GNUInstallDirs)
set(GRUBLER_INSTALL_BINDIR games CACHE STRING
    "Folder below the prefix for the program (games or bin)")
set(GRUBLER_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/grubler)
set(desktop_src ${CMAKE_SOURCE_DIR}/desktop)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
set(appstream_id io.github.grubler.Grubler)

install(TARGETS grubler RUNTIME DESTINATION ${GRUBLER_INSTALL_BINDIR})
install(DIRECTORY ${GRUBLER_DATA_DIR}/CLP DESTINATION ${GRUBLER_INSTALL_DATADIR})
install(FILES ${GRUBLER_DATA_DIR}/Params.dat ${GRUBLER_DATA_DIR}/grubler.bmp
    DESTINATION ${GRUBLER_INSTALL_DATADIR})
# The stored winning games the demo plays.
install(DIRECTORY ${GRUBLER_DATA_DIR}/solutions DESTINATION ${GRUBLER_INSTALL_DATADIR} OPTIONAL)
# The wave files are made by the content build from the sound table, so their names are
# known only once it has run.
install(CODE "
    file(GLOB waves \"${GRUBLER_DATA_DIR}/*.wav\")
    file(INSTALL \${waves} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${GRUBLER_INSTALL_DATADIR}\")
")
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The desktop entry names the program by its full path, so the menu starts it even where
# the games folder is not on the PATH; the path is settled at install time for the prefix
# given then.
configure_file(${desktop_src}/${appstream_id}.metainfo.xml.in
    ${desktop_out}/${appstream_id}.metainfo.xml @ONLY)
install(FILES ${desktop_out}/${appstream_id}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(CODE "
    set(GRUBLER_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${GRUBLER_INSTALL_BINDIR}/grubler\")
    set(GRUBLER_FULL_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${GRUBLER_INSTALL_DATADIR}\")
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    configure_file(\"${desktop_src}/grubler.desktop.in\" \"${desktop_out}/grubler.desktop\" @ONLY)
    configure_file(\"${desktop_src}/grubler.6.in\" \"${desktop_out}/grubler.6\" @ONLY)
    file(INSTALL \"${desktop_out}/grubler.desktop\"
        DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
    # Compressed, as Debian keeps its manual pages; man reads either form.
    execute_process(COMMAND gzip -9nf \"${desktop_out}/grubler.6\" RESULT_VARIABLE gz)
    if(gz EQUAL 0)
        set(man \"${desktop_out}/grubler.6.gz\")
    else()
        set(man \"${desktop_out}/grubler.6\")
    endif()
    file(INSTALL \${man} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man6\")
")

# `make package`: a Debian package whose dependencies are the runtime packages of the
# libraries the program links (found by dpkg-shlibdeps), plus the font the game's text uses.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grubler)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Grubler developers <grubler@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "dig holes, trap the monsters and drop them through the floors")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player arcade game: steer a digger across stone floors joined by climbing poles,\n\
dig holes, trap the monsters that walk in and fill the holes to drop them to their death.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_STRIP_FILES ON)
include(CPack)
