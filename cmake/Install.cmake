# Installing the game (cmake --install) and its Debian package (CPack):
# the four programs, the game's assets, the desktop entry that opens
# "quillmere://" links, the icons the game draws of itself, and man pages
# made from each program's --help.
include(GNUInstallDirs)

option(QUILLMERE_DESKTOP_FILES "Draw the icons and write the man pages for installing" ON)

install(TARGETS quillmere quillmere-levels quillmere-save quillmere-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game reads its assets from <prefix>/share/quillmere/assets (beside
# bin/); the designers' working data (bot figures, recipes) stays in the tree.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmere/assets
        PATTERN "LevelsRepository.json" EXCLUDE PATTERN "recipes" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quillmere.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

if(QUILLMERE_DESKTOP_FILES)
    # Drawn offscreen (Mesa keeps a few allocations for the process's life,
    # which a sanitizer build must not count as leaks).
    set(icons ${CMAKE_BINARY_DIR}/icons)
    set(icon_files)
    foreach(size 16 24 32 48 64 128 256 512)
        list(APPEND icon_files ${icons}/hicolor/${size}x${size}/apps/quillmere.png)
    endforeach()
    add_custom_command(OUTPUT ${icon_files}
        COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:quillmere> --icons ${icons}
        DEPENDS quillmere
        COMMENT "Drawing the game's icons"
        VERBATIM)
    add_custom_target(quillmere_icons ALL DEPENDS ${icon_files})
    install(DIRECTORY ${icons}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

    find_program(HELP2MAN help2man REQUIRED)
    set(pages)
    # program, section, what it is (the man page's NAME line)
    foreach(entry "quillmere|6|the swipe puzzle game"
                  "quillmere-levels|1|the level designer's tool of Quillmere"
                  "quillmere-save|1|the player's saved game of Quillmere"
                  "quillmere-server|1|the back end of Quillmere")
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 program)
        list(GET entry 1 section)
        list(GET entry 2 name)
        set(page ${CMAKE_BINARY_DIR}/man/${program}.${section}.gz)
        add_custom_command(OUTPUT ${page}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                ${HELP2MAN} --no-info --section=${section} --name=${name} --version-string=${PROJECT_VERSION}
                --output=${CMAKE_BINARY_DIR}/man/${program}.${section} $<TARGET_FILE:${program}>
            COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/${program}.${section}
            DEPENDS ${program}
            COMMENT "Writing the man page of ${program}"
            VERBATIM)
        list(APPEND pages ${page})
        install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    endforeach()
    add_custom_target(quillmere_man_pages ALL DEPENDS ${pages})
endif()

# The Debian package: cpack -G DEB in the build folder (scripts/package).
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "Quillmere")
set(CPACK_PACKAGE_CONTACT "Quillmere team <team@quillmere.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "swipe puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Swipe the board up, right, down or left: every tile slides as far as it can,
equal gems meeting in a line squash into a bigger one, and special tiles react.
Meet each level's gem goals. With the level designer's tool, the saved-game
tool and the game's back end.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quillmere)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs link are found by dpkg-shlibdeps; what they
# open at run time is named here: GL ES and EGL through SDL, the software
# renderer where there is no GPU driver, the game's font, and xdg-open for
# web and mail links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgles2, libegl1, libegl-mesa0, libgl1-mesa-dri, fonts-comfortaa, xdg-utils")
include(CPack)
