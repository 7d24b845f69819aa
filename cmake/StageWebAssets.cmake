# cmake -DFROM=baked -DTO=staged -P StageWebAssets.cmake: copies the baked assets for the page, leaving
# out a sound's WAV where its Ogg Vorbis file exists, and the build's stamp files.
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/ DESTINATION ${TO} PATTERN ".baked" EXCLUDE PATTERN ".copied" EXCLUDE)
file(GLOB_RECURSE OGGS ${TO}/*.ogg)
foreach(ogg ${OGGS})
  string(REGEX REPLACE "\\.ogg$" ".wav" wav ${ogg})
  file(REMOVE ${wav})
endforeach()
file(TOUCH ${TO}/.staged)
