# Installing like a Linux game: the two programs in bin/, the data where the installed
# program looks for it (share/canyon-strike, beside bin/), the desktop entry, the icon in the
# hicolor theme, the AppStream metadata, and a man page for each program made from its --help.
include(GNUInstallDirs)

set(CANYON_APP_ID com.canyonstrike.game)
set(CANYON_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/desktop)

install(TARGETS canyon canyon-config RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program finds its data at ../share/canyon-strike from its own folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/canyon-strike)
install(FILES ${CANYON_DESKTOP_DIR}/${CANYON_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CANYON_DESKTOP_DIR}/${CANYON_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CANYON_DESKTOP_DIR}/${CANYON_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Section 6, games, for both: canyon-config serves the game alone.
set(CANYON_MAN_NAME_canyon "a single-player 3D action game")
set(CANYON_MAN_NAME_canyon-config "the encrypted local copy of Canyon Strike's advertising configuration")
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_pages)
  foreach(program canyon canyon-config)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${program}.6)
    # Run by its bare name, so that the page's synopsis says "canyon", not the build path.
    add_custom_command(
        OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
        COMMAND ${CMAKE_COMMAND} -E env "PATH=$<TARGET_FILE_DIR:${program}>:$ENV{PATH}"
                ${HELP2MAN} --no-info --section=6 --source=${PROJECT_NAME}
                            --name=${CANYON_MAN_NAME_${program}} --output=${page} ${program}
        DEPENDS ${program}
        COMMENT "Man page of ${program} from its --help"
        VERBATIM)
    list(APPEND man_pages ${page})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found (scripts/install-deps.sh installs it): no man pages")
endif()
