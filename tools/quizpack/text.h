#pragma once
// The small text helpers of quizpack's readers and checks.

#include <cctype>
#include <string>
#include <string_view>

namespace quizpack::text {

// What a CSV cell may have around its text.
inline constexpr std::string_view kBlanks = " \t";

// s without the given blanks at either end.
inline std::string trimmed(std::string_view s, std::string_view blanks = kBlanks) {
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(blanks) - first + 1));
}

// The ASCII letters in lower case, every other byte as it is.
inline std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace quizpack::text
