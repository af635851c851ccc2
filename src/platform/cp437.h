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
// characters below U+0020 map to nothing.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

std::string cp437ToUtf8(std::string_view bytes);
void appendUtf8(std::string& out, char32_t ch);
// Decodes UTF-8; an invalid sequence yields U+FFFD and moves on one byte.
char32_t nextUtf8(std::string_view text, std::size_t& pos);

}  // namespace bq
