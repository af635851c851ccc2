#pragma once
// UTF-8 text to code page 437 and back, with the game's own table (records/cp437.h), so
// quizpack takes every character the game shows and writes each byte as the game shows it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quizpack {

struct EncodeIssue {
  std::size_t byteIndex = 0;  // where the character starts in the UTF-8 text
  std::string message;
  bool warning = false;
};

struct Encoded {
  std::string bytes;  // code page 437
  std::vector<EncodeIssue> issues;
};

// Typographic quotes, dashes and the ellipsis become ASCII (a warning); any other character
// the code page lacks, a control character or broken UTF-8 (overlong forms, surrogates and
// code points past U+10FFFF included) is an error. The pictures the PC shows for bytes 1 to 31
// and 127 (U+263A, U+2190, U+2302) are those bytes. A line break is left to the caller, which
// refuses it with a message of its own.
Encoded encodeCp437(std::string_view utf8);

// Each byte as the character the game shows for it (1 as U+263A, 27 as U+2190), so the text is
// always printable; 0 shows as a blank.
std::string decodeCp437(std::string_view bytes);

// The ASCII spelling used for a typographic character, or nothing for any other character.
std::string_view asciiFallback(char32_t ch);

// The text with its typographic characters spelt in ASCII; everything else untouched.
std::string withAsciiFallbacks(std::string_view utf8);

}  // namespace quizpack
