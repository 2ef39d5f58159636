# Builds the app's audio from the checked-in manifests; no audio is checked in.
#
#   include(ContentAudio)
#   wagon_content_audio(<target> <out-dir> [ALL])
#
# adds a custom target <target> that runs
#   tools/voices/generate.py  content/voices.json -> <out-dir>/voices/<id>.ogg
#   tools/sounds/generate.py  content/sounds.json -> <out-dir>/sfx/<name>.ogg
# The app looks a clip up by its clip path ("voices/<id>", "sfx/<name>") under
# <out-dir>. The target runs again when a manifest or a generator changes; the
# generators themselves cache per line, so a rerun only makes what changed;
# the voices' sentence cache stays in the build folder, out of <out-dir>.
# With ALL the target is part of the default build.
#
# Needs python3, sox, oggenc (vorbis-tools; without it the clips are 16-bit
# WAV, ten times the size), and festival with festvox-us-slt-hts (preferred)
# or espeak-ng. WAGON_VOICE_ENGINE picks the speech engine (auto, festival,
# espeak); auto takes festival when it is installed.

set(_WAGON_CONTENT_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." CACHE INTERNAL "")
set(WAGON_VOICE_ENGINE "auto" CACHE STRING "Speech engine for the voice lines: auto, festival or espeak")
set_property(CACHE WAGON_VOICE_ENGINE PROPERTY STRINGS auto festival espeak)

function(wagon_content_audio TARGET_NAME OUT_DIR)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "ALL" "" "")
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    message(WARNING "wagon_content_audio: python3 not found; ${TARGET_NAME} will not be built")
    return()
  endif()
  get_filename_component(root "${_WAGON_CONTENT_ROOT}" ABSOLUTE)

  # Missing tools are reported here, when configuring, rather than as a
  # puzzling failure halfway through a build.
  find_program(WAGON_SOX sox)
  find_program(WAGON_FESTIVAL festival)
  find_program(WAGON_ESPEAK espeak-ng)
  find_program(WAGON_OGGENC oggenc)
  if(NOT WAGON_SOX)
    message(WARNING "wagon_content_audio: sox not found (apt-get install sox); sound effects cannot be made")
  endif()
  if(NOT WAGON_OGGENC)
    message(WARNING "wagon_content_audio: oggenc not found (apt-get install vorbis-tools); "
                    "the clips are written as WAV, about ten times larger")
  endif()
  if(NOT WAGON_FESTIVAL AND NOT WAGON_ESPEAK)
    message(WARNING "wagon_content_audio: no speech engine found "
                    "(apt-get install festival festvox-us-slt-hts, or espeak-ng)")
  endif()

  set(voices_manifest "${root}/content/voices.json")
  set(sounds_manifest "${root}/content/sounds.json")
  # The stamp lives beside the clips, so wiping the folder makes them again.
  set(stamp "${OUT_DIR}/.${TARGET_NAME}.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${Python3_EXECUTABLE}" "${root}/tools/voices/generate.py"
            --manifest "${voices_manifest}" --out "${OUT_DIR}/voices" --engine "${WAGON_VOICE_ENGINE}"
            --cache "${CMAKE_CURRENT_BINARY_DIR}/${TARGET_NAME}-voice-cache"
    COMMAND "${Python3_EXECUTABLE}" "${root}/tools/sounds/generate.py"
            --manifest "${sounds_manifest}" --out "${OUT_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS "${voices_manifest}" "${sounds_manifest}"
            "${root}/tools/voices/generate.py" "${root}/tools/sounds/generate.py"
    COMMENT "Making voice lines and sound effects in ${OUT_DIR}"
    VERBATIM USES_TERMINAL)
  if(ARG_ALL)
    add_custom_target(${TARGET_NAME} ALL DEPENDS "${stamp}")
  else()
    add_custom_target(${TARGET_NAME} DEPENDS "${stamp}")
  endif()
endfunction()
