#pragma once
// UTF-8 text to code page 437 and back, with the game's own table (records/cp437.h), so
// quizpack takes every character the game shows and writes each byte as the game shows it.

#include <cstddef>
#include <optional>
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

// Where the text first fails to be UTF-8 (a byte offset), or nothing for UTF-8 text.
std::optional<std::size_t> firstNonUtf8(std::string_view text);
// Whether text that is not UTF-8 reads as a single-byte code page: no character of it is
// UTF-8 of more than one byte, and no fault is a broken form of one (overlong, surrogate), as
// in a file saved in another encoding rather than UTF-8 gone wrong.
bool looksSingleByte(std::string_view text);

// Windows-1252, as older Excel and other Windows programs save text, in UTF-8; nothing when a
// byte is one that code page leaves undefined (81, 8D, 8F, 90, 9D), so the text is not in it.
std::optional<std::string> windows1252ToUtf8(std::string_view bytes);

// The ASCII spelling used for a typographic character, or nothing for any other character.
std::string_view asciiFallback(char32_t ch);

// The text with its typographic characters spelt in ASCII; everything else untouched.
std::string withAsciiFallbacks(std::string_view utf8);

}  // namespace quizpack
