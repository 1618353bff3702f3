# `cmake --install`: the game, its content and art, a launcher that points the game at them, and the
# desktop entry, AppStream metainfo and icons that desktops and software centres read.
#
# Layout under the prefix:
#   bin/repairshift                       launcher (sets RS_DATA_DIR and RS_ART_INDEX, then starts the game)
#   libexec/repairshift/repairshift       the game; repairshift-sim beside it
#   share/repairshift/data, .../art       content and the packed atlases
#   share/applications, share/metainfo, share/icons/hicolor
include(GNUInstallDirs)

set(RS_APP_ID org.lanternstreet.RepairShift)
set(RS_INSTALL_PROGRAM ${CMAKE_INSTALL_LIBEXECDIR}/repairshift/repairshift)
set(RS_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/repairshift/data)
set(RS_INSTALL_ART ${CMAKE_INSTALL_DATADIR}/repairshift/art)
file(RELATIVE_PATH RS_BIN_TO_PREFIX /prefix/${CMAKE_INSTALL_BINDIR} /prefix)

foreach(program repairshift repairshift-sim)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/repairshift)
    endif()
endforeach()

configure_file(${CMAKE_SOURCE_DIR}/dist/repairshift.in ${CMAKE_BINARY_DIR}/dist/repairshift @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/dist/repairshift DESTINATION ${CMAKE_INSTALL_BINDIR})

# The SVG sources of the art are packed at build time; only the atlases are needed to play.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${RS_INSTALL_DATA} PATTERN "art" EXCLUDE)
if(TARGET art)
    install(DIRECTORY ${RS_ART_DIR}/ DESTINATION ${RS_INSTALL_ART} FILES_MATCHING PATTERN "atlas*" PATTERN "png" EXCLUDE)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/dist/${RS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${RS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/repairshift.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${RS_APP_ID}.svg)
# Raster sizes for desktops and launchers that do not draw SVG icons.
find_program(RS_ICON_RSVG rsvg-convert)
if(RS_ICON_RSVG)
    set(rs_icon_pngs)
    foreach(size 48 128 256)
        set(png ${CMAKE_BINARY_DIR}/dist/icons/${size}/${RS_APP_ID}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist/icons/${size}
            COMMAND ${RS_ICON_RSVG} --format=png --width=${size} --height=${size}
                --output=${png} ${CMAKE_SOURCE_DIR}/data/icons/repairshift.svg
            DEPENDS ${CMAKE_SOURCE_DIR}/data/icons/repairshift.svg
            COMMENT "Rendering the ${size}px icon"
            VERBATIM)
        list(APPEND rs_icon_pngs ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(icons ALL DEPENDS ${rs_icon_pngs})
endif()
