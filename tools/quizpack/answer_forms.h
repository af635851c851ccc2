#pragma once
// The shape of a question's answers and numbers: a right answer written unlike the other three,
// and a question naming its own right answer's number.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quizpack {

// What singles the right answer out by its form alone, as a message: the only one in capitals,
// with its article, or listing more things; nothing when none does.
std::optional<std::string> aloneInForm(const std::array<std::string, 4>& answers, int right);

// The things an answer lists: one, and one more for each comma or "and" between them.
int partsOf(std::string_view answer);

// The words in which a question names the number that is its right answer's only number
// ("seventh" for 7, "four" for 4), or nothing. A chapter's number ("in Revelation 4") is not
// counted.
std::optional<std::string> ownNumber(std::string_view question, std::string_view key);

}  // namespace quizpack
