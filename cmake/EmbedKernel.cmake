# Checks a kernel module (KERNEL) and writes it as the C++ array NAME (HEADER), for the game to instantiate on
# its own memory. It may import that memory and nothing else, and may not hold data or read or write a
# global (its stack pointer): they would lie in the game's memory. DIS is binaryen's wasm-dis.
execute_process(COMMAND ${DIS} --enable-simd ${KERNEL} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${KERNEL} does not read as WebAssembly")
endif()
string(REGEX MATCHALL "\\(import [^\n]*" imports "${text}")
foreach(import IN LISTS imports)
  if(NOT import MATCHES "^\\(import \"env\" \"memory\" \\(memory ")
    message(FATAL_ERROR "${KERNEL} imports more than the memory: ${import}")
  endif()
endforeach()
foreach(word "(data " "global.get" "global.set")
  string(FIND "${text}" "${word}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${KERNEL} uses memory of its own (${word}): it would write into the game's")
  endif()
endforeach()
file(READ ${KERNEL} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${HEADER} "// Made from ${KERNEL} by cmake/EmbedKernel.cmake.\n#pragma once\n\n"
     "inline constexpr unsigned char ${NAME}[] = {${bytes}};\n")
