# cmake -DFROM=baked -DTO=staged -DSOURCES=repo -DFONT=system.ttc -P StageWebAssets.cmake: copies the
# baked assets for the page, leaving out a sound's WAV where its Ogg Vorbis file exists and the build's
# stamp files, and adds Fonts/Game.ttc: the system font cut down to the characters the game's sources
# and data hold, since the page has no system fonts and the whole CJK font is 5 MB.
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/ DESTINATION ${TO} PATTERN ".baked" EXCLUDE PATTERN ".copied" EXCLUDE)
file(GLOB_RECURSE OGGS ${TO}/*.ogg)
foreach(ogg ${OGGS})
  string(REGEX REPLACE "\\.ogg$" ".wav" wav ${ogg})
  file(REMOVE ${wav})
endforeach()

if(NOT EXISTS ${TO}/Fonts/Game.ttc)
  set(text ${TO}.font-text)
  file(WRITE ${text} " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\n")
  file(GLOB_RECURSE texts ${SOURCES}/game/* ${SOURCES}/toolkit/* ${SOURCES}/app/* ${SOURCES}/platform/*
       ${SOURCES}/assets/*.json)
  foreach(source ${texts})
    file(READ ${source} content)
    file(APPEND ${text} "${content}")
  endforeach()
  file(MAKE_DIRECTORY ${TO}/Fonts)
  execute_process(
    COMMAND pyftsubset ${FONT} --font-number=0 --text-file=${text} --output-file=${TO}/Fonts/Game.ttc
    RESULT_VARIABLE status)
  file(REMOVE ${text})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The font for the page could not be cut from ${FONT} (pyftsubset: ${status})")
  endif()
endif()
file(TOUCH ${TO}/.staged)
