# Installing and packaging the game.
#
# The program goes to <prefix>/games, as Debian does with games (/usr/games is on every
# player's PATH, and the man page is in section 6); -DGRUBLER_INSTALL_BINDIR=bin installs it
# to <prefix>/bin instead, for a prefix such as ~/.local. The data goes to
# <prefix>/share/grubler, which the program finds as ../share/grubler beside its own folder,
# so any prefix works without a rebuild. Saves never go into the prefix: an installed game
# keeps them in $XDG_DATA_HOME/grubler.
#
# Two parts, which `make package` makes into two Debian packages: the program with what the
# desktop needs of it (component `game`, package grubler), and the data that is the same on
# every architecture (component `data`, package grubler-data).
include(GNUInstallDirs)
set(GRUBLER_INSTALL_BINDIR games CACHE STRING
    "Folder below the prefix for the program (games or bin)")
set(GRUBLER_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/grubler)
set(desktop_src ${CMAKE_SOURCE_DIR}/desktop)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
set(appstream_id io.github.grubler.grubler)

# Who answers for the game, and where it lives on the web: the package's maintainer, the
# copyright file's contact, the metadata's homepage and the address of its screenshots.
set(GRUBLER_MAINTAINER "Grubler developers <grubler@users.noreply.github.com>" CACHE STRING
    "Maintainer of the package: a name and a mail address that reaches someone")
set(GRUBLER_HOMEPAGE "https://github.com/grubler/grubler" CACHE STRING
    "Home page of the game, in the package and the AppStream metadata")
set(GRUBLER_SCREENSHOTS_URL
    "https://raw.githubusercontent.com/grubler/grubler/main/desktop/screenshots" CACHE STRING
    "Address under which desktop/screenshots/ is published, for the AppStream metadata")
if(NOT GRUBLER_MAINTAINER MATCHES "^[^<>@]+ <[^<>@ ]+@[^<>@ ]+[.][a-z][a-z]+>$"
        OR GRUBLER_MAINTAINER MATCHES
        "@(localhost|[^>]*[.](localdomain|localhost|invalid|example|test|local))>$")
    message(FATAL_ERROR "GRUBLER_MAINTAINER must be 'Name <address>' with an address that "
        "reaches someone, not '${GRUBLER_MAINTAINER}'")
endif()
foreach(url GRUBLER_HOMEPAGE GRUBLER_SCREENSHOTS_URL)
    if(NOT "${${url}}" MATCHES "^https?://[^-\"<>\\ \t][^\"<>\\ \t]*$")
        message(FATAL_ERROR "${url} must be an http:// or https:// address")
    endif()
endforeach()
# The newest entry of the changelog names the version being built.
file(STRINGS ${desktop_src}/debian/changelog.in changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^grubler \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "desktop/debian/changelog.in has no entry for ${PROJECT_VERSION} on top")
endif()

install(TARGETS grubler RUNTIME DESTINATION ${GRUBLER_INSTALL_BINDIR} COMPONENT game)
# A stripped program (the package, cmake --install --strip) also loses the compilers' notes.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${GRUBLER_INSTALL_BINDIR}/grubler\")
    endif()
" COMPONENT game)
install(DIRECTORY ${GRUBLER_DATA_DIR}/CLP DESTINATION ${GRUBLER_INSTALL_DATADIR} COMPONENT data)
# The catalogues of the game's words, where gettext looks for them: <prefix>/share/locale.
install(DIRECTORY ${GRUBLER_DATA_DIR}/locale DESTINATION ${CMAKE_INSTALL_DATADIR} COMPONENT data
    OPTIONAL)
install(FILES ${GRUBLER_DATA_DIR}/Params.dat ${GRUBLER_DATA_DIR}/grubler.bmp
    DESTINATION ${GRUBLER_INSTALL_DATADIR} COMPONENT data)
# The stored winning games the demo plays (data the game reads, not text for the player).
install(DIRECTORY ${GRUBLER_DATA_DIR}/solutions DESTINATION ${GRUBLER_INSTALL_DATADIR}
    COMPONENT data OPTIONAL)
# The wave files are made by the content build from the sound table, so their names are
# known only once it has run.
install(CODE "
    file(GLOB waves \"${GRUBLER_DATA_DIR}/*.wav\")
    file(INSTALL \${waves} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${GRUBLER_INSTALL_DATADIR}\")
" COMPONENT data)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
    COMPONENT game)

# The desktop entry names the program by its full path, so the menu starts it even where
# the games folder is not on the PATH; the path is settled at install time for the prefix
# given then. Both carry the words of the catalogues (po/), merged in by msgfmt: the
# metadata as it is built, the desktop entry as it is installed.
find_program(MSGFMT msgfmt REQUIRED)
file(GLOB catalogue_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
configure_file(${desktop_src}/${appstream_id}.metainfo.xml.in
    ${desktop_out}/${appstream_id}.metainfo.xml.in @ONLY)
add_custom_command(OUTPUT ${desktop_out}/${appstream_id}.metainfo.xml
    COMMAND ${MSGFMT} --xml --template=${desktop_out}/${appstream_id}.metainfo.xml.in
        -d ${CMAKE_SOURCE_DIR}/po -o ${desktop_out}/${appstream_id}.metainfo.xml
    DEPENDS ${desktop_out}/${appstream_id}.metainfo.xml.in ${catalogue_files}
        ${CMAKE_SOURCE_DIR}/po/LINGUAS
    COMMENT "AppStream metadata in every language")
add_custom_target(metainfo ALL DEPENDS ${desktop_out}/${appstream_id}.metainfo.xml)
install(FILES ${desktop_out}/${appstream_id}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(CODE "
    set(GRUBLER_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${GRUBLER_INSTALL_BINDIR}/grubler\")
    set(GRUBLER_FULL_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${GRUBLER_INSTALL_DATADIR}\")
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    configure_file(\"${desktop_src}/grubler.desktop.in\" \"${desktop_out}/grubler.desktop.in\" @ONLY)
    execute_process(COMMAND \"${MSGFMT}\" --desktop
        \"--template=${desktop_out}/grubler.desktop.in\" -d \"${CMAKE_SOURCE_DIR}/po\"
        -o \"${desktop_out}/grubler.desktop\" RESULT_VARIABLE merged)
    if(NOT merged EQUAL 0)
        message(FATAL_ERROR \"msgfmt could not merge the catalogues into the desktop entry\")
    endif()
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
" COMPONENT game)

# The copyright file and the changelog of each package, in its folder below share/doc as
# Debian keeps them (the changelog compressed). A plain install takes those of the game.
configure_file(${desktop_src}/debian/copyright.in ${desktop_out}/copyright @ONLY)
configure_file(${desktop_src}/debian/changelog.in ${desktop_out}/changelog @ONLY)
execute_process(COMMAND gzip -9n -c ${desktop_out}/changelog
    OUTPUT_FILE ${desktop_out}/changelog.gz RESULT_VARIABLE gz)
if(NOT gz EQUAL 0)
    message(FATAL_ERROR "gzip could not compress the changelog")
endif()
install(FILES ${desktop_out}/copyright ${desktop_out}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/grubler COMPONENT game)
install(FILES ${desktop_out}/copyright ${desktop_out}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/grubler-data COMPONENT data EXCLUDE_FROM_ALL)

# `make package`: the Debian packages grubler (the program; its dependencies are the runtime
# packages of the libraries it links, found by dpkg-shlibdeps, the font its text uses and its
# data in the same version) and grubler-data (architecture-independent).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grubler)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${GRUBLER_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GRUBLER_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME grubler)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-liberation2, grubler-data (= ${PROJECT_VERSION})")
# The first line of a description is the package's synopsis.
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "dig holes, trap the monsters and drop them through the floors\n\
A single-player arcade game: steer a digger across stone floors joined by\n\
climbing poles, dig holes, trap the monsters that walk in and fill the holes\n\
to drop them to their death. Collect every star and get rid of every mortal\n\
monster to finish a level, at one of three skills, before your strength runs\n\
out.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME grubler-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SECTION games)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_COMPONENT_DATA_DESCRIPTION
    "data of the digging arcade game Grubler\n\
The levels, sprites, sounds and stored games of Grubler, an arcade game in\n\
which a digger traps monsters in holes and drops them through the floors.")
include(CPack)
