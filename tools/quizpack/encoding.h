#pragma once
// UTF-8 text to code page 437 and back, through glibc's iconv.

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
// the code page lacks, a control character or broken UTF-8 is an error. A line break is
// left to the caller, which refuses it with a message of its own.
Encoded encodeCp437(std::string_view utf8);

std::string decodeCp437(std::string_view bytes);

// The ASCII spelling used for a typographic character, or nothing for any other character.
std::string_view asciiFallback(char32_t ch);

// The text with its typographic characters spelt in ASCII; everything else untouched.
std::string withAsciiFallbacks(std::string_view utf8);

}  // namespace quizpack
