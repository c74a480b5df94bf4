# Builds the scroller's story and credits into the game: Scroller.txt becomes a
# source file holding its bytes, every line ended by a carriage return, which
# is how the scroller splits its lines.
#   cmake -DIN=Scroller.txt -DOUT=ScrollerText.cpp -P ScrollerText.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r" text "${text}")
file(WRITE "${OUT}.bytes" "${text}")
file(READ "${OUT}.bytes" hex HEX)
file(REMOVE "${OUT}.bytes")
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}.new"
"// Made from tools/scroller/Scroller.txt at build time; edit that file instead.\n"
"#include \"shell/VexaStrings.h\"\n\n"
"const std::array<uint8_t, ${size}> ScrollerBlockData = {${bytes}};\n"
"const uint8_t* const ScrollerBlock = ScrollerBlockData.data();\n"
"const size_t ScrollerBlockSize = ${size};\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
