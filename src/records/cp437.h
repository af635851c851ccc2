#pragma once
// Code page 437: the PC's character set, with the glyphs it shows for the control codes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bq {

// The character the PC shows for a byte (0x01 is a smiling face, 0x7F a house, 0 a blank).
char32_t cp437ToUnicode(std::uint8_t byte);
// The byte of a printable character, or nothing where the code page lacks it. Control
// characters below U+0020 map to nothing, and so do the pictures shown for bytes 1 to 31: a key
// types none of them.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);
// The byte the PC shows as this character, the pictures of bytes 1 to 31 included (U+263A is
// 1, U+2302 is 127), or nothing: cp437ToUnicode's inverse for every byte but 0, which shows as a
// blank.
std::optional<std::uint8_t> glyphToCp437(char32_t ch);

// Each byte as the character the PC shows for it: printable text, whatever the bytes.
std::string cp437ToUtf8(std::string_view bytes);
void appendUtf8(std::string& out, char32_t ch);

// Why bytes are no UTF-8 character.
enum class Utf8Fault {
  none,
  badByte,     // a byte that starts no character here, or a sequence cut short
  overlong,    // a longer form than the character needs (E0 80 AF for "/")
  surrogate,   // U+D800 to U+DFFF, which UTF-8 never holds
  pastUnicode  // past U+10FFFF
};
struct Utf8Char {
  char32_t ch = 0;  // U+FFFD when there is a fault
  std::size_t length = 1;
  Utf8Fault fault = Utf8Fault::none;
};
// The character at pos (pos < text.size()). A bad byte is a fault of length 1; a well-formed
// sequence for a forbidden character is one fault of its whole length.
Utf8Char decodeUtf8(std::string_view text, std::size_t pos);
// Decodes strictly as above; a fault yields U+FFFD and moves on by its length.
char32_t nextUtf8(std::string_view text, std::size_t& pos);

}  // namespace bq
