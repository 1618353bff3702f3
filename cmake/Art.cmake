# Art pipeline: every SVG under data/art/ is rendered to a PNG by rsvg-convert, then rs-atlaspack packs
# the PNGs into atlas pages and writes the atlas index, all under ${CMAKE_BINARY_DIR}/art/.
#
# A sprite's name is its file name without ".svg"; the first folder under data/art/ names its atlas
# group (data/art/sprites/player_down.svg is "player_down" on an "atlas_sprites_<n>.png" page). Each
# SVG has its own rule, so editing one re-renders one PNG and repacks; nothing runs when nothing changed.
#
# Game programs that need the art: add_dependencies(<target> art) and read RS_ART_INDEX.

find_program(RS_RSVG_CONVERT rsvg-convert)
pkg_check_modules(RS_ART_SDL IMPORTED_TARGET sdl2 SDL2_image)
if(NOT RS_RSVG_CONVERT OR NOT RS_ART_SDL_FOUND)
    message(WARNING "Art: rsvg-convert (librsvg2-bin) or SDL2_image missing; the atlases will not be built")
    return()
endif()

set(RS_ART_SOURCE_DIR ${CMAKE_SOURCE_DIR}/data/art)
set(RS_ART_DIR ${CMAKE_BINARY_DIR}/art)
set(RS_ART_INDEX ${RS_ART_DIR}/atlas.json)

add_executable(rs-atlaspack
    ${CMAKE_SOURCE_DIR}/tools/atlaspack/AtlasPack.cpp
    ${CMAKE_SOURCE_DIR}/tools/atlaspack/ShelfPacker.cpp)
target_link_libraries(rs-atlaspack PRIVATE PkgConfig::RS_ART_SDL nlohmann_json::nlohmann_json)

file(GLOB_RECURSE rs_art_svgs CONFIGURE_DEPENDS ${RS_ART_SOURCE_DIR}/*.svg)
list(SORT rs_art_svgs)
set(rs_art_pngs)
set(rs_art_list "")
set(rs_art_names)
foreach(svg ${rs_art_svgs})
    file(RELATIVE_PATH rel ${RS_ART_SOURCE_DIR} ${svg})
    get_filename_component(name ${svg} NAME_WE)
    string(REPLACE "/" ";" parts "${rel}")
    list(LENGTH parts depth)
    if(depth LESS 2)
        message(FATAL_ERROR "Art: ${rel} must sit in an atlas folder (data/art/<atlas>/...)")
    endif()
    list(GET parts 0 group)
    if(name IN_LIST rs_art_names)
        message(FATAL_ERROR "Art: two SVG files are named ${name}; sprite names must be unique")
    endif()
    list(APPEND rs_art_names ${name})
    string(REGEX REPLACE "\\.svg$" ".png" png_rel "${rel}")
    set(png ${RS_ART_DIR}/png/${png_rel})
    get_filename_component(png_dir ${png} DIRECTORY)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
        COMMAND ${RS_RSVG_CONVERT} --format=png --output=${png} ${svg}
        DEPENDS ${svg}
        COMMENT "Rendering art ${rel}"
        VERBATIM)
    list(APPEND rs_art_pngs ${png})
    string(APPEND rs_art_list "${name}\t${group}\t${png}\t${rel}\n")
endforeach()

# Written only when the set of SVGs changes, so the pack step does not re-run on every configure.
file(CONFIGURE OUTPUT ${RS_ART_DIR}/sprites.list CONTENT "${rs_art_list}")

# Sanitized builds run the packer too; a leak report from a short-lived build tool is noise.
add_custom_command(OUTPUT ${RS_ART_INDEX}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
        $<TARGET_FILE:rs-atlaspack> --list ${RS_ART_DIR}/sprites.list
        --meta ${RS_ART_SOURCE_DIR}/sprites.json --out ${RS_ART_DIR}
    DEPENDS rs-atlaspack ${rs_art_pngs} ${RS_ART_SOURCE_DIR}/sprites.json ${RS_ART_DIR}/sprites.list
    COMMENT "Packing art atlases"
    VERBATIM)
add_custom_target(art ALL DEPENDS ${RS_ART_INDEX})

# Smoke tests tell a drawn frame from a blank one with this.
add_executable(rs-pngcheck ${CMAKE_SOURCE_DIR}/tools/pngcheck/PngCheck.cpp)
target_link_libraries(rs-pngcheck PRIVATE PkgConfig::RS_ART_SDL)
