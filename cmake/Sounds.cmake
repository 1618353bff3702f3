# Sound pipeline: rs-synthbake renders every recipe of data/audio/ into the synthesis cache under
# ${CMAKE_BINARY_DIR}/sounds/ at build time, so the programs and the tests map ready clips instead of
# rendering the music at every start. The cache is keyed by each recipe's content and by a hash of the
# synthesis sources, so a changed recipe or synthesiser is rendered afresh and nothing goes stale.

set(RS_SYNTH_CACHE_DIR ${CMAKE_BINARY_DIR}/sounds)
set(rs_synth_code
    ${CMAKE_SOURCE_DIR}/src/platform/audio/Synth.cpp ${CMAKE_SOURCE_DIR}/src/platform/audio/Synth.h
    ${CMAKE_SOURCE_DIR}/src/platform/audio/SoundRecipe.cpp ${CMAKE_SOURCE_DIR}/src/platform/audio/SoundRecipe.h
    ${CMAKE_SOURCE_DIR}/src/platform/audio/AudioLibrary.cpp ${CMAKE_SOURCE_DIR}/src/platform/audio/SynthCache.cpp)
# Editing one of these re-runs the configure step, which recomputes the hash.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rs_synth_code})
set(rs_synth_text "")
foreach(f ${rs_synth_code})
    file(READ ${f} content)
    string(APPEND rs_synth_text "${content}")
endforeach()
string(SHA256 RS_SYNTH_CODE_HASH "${rs_synth_text}")
target_compile_definitions(engine_audio PRIVATE RS_SYNTH_CODE_HASH="${RS_SYNTH_CODE_HASH}"
    RS_SYNTH_CACHE_DIR="${RS_SYNTH_CACHE_DIR}")

add_executable(rs-synthbake ${CMAKE_SOURCE_DIR}/tools/synthbake/SynthBake.cpp)
target_link_libraries(rs-synthbake PRIVATE engine_audio)

file(GLOB rs_sound_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/audio/*.json ${CMAKE_SOURCE_DIR}/data/audio/*.wav)
add_custom_command(OUTPUT ${RS_SYNTH_CACHE_DIR}/baked.stamp
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
        $<TARGET_FILE:rs-synthbake> ${CMAKE_SOURCE_DIR}/data/audio ${RS_SYNTH_CACHE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${RS_SYNTH_CACHE_DIR}/baked.stamp
    DEPENDS rs-synthbake ${rs_sound_sources}
    COMMENT "Rendering sounds and music into the synthesis cache"
    VERBATIM)
add_custom_target(sounds ALL DEPENDS ${RS_SYNTH_CACHE_DIR}/baked.stamp)
