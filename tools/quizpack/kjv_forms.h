#pragma once
// Answers and questions that lose the KJV's own words: a number put in digits where the verse
// counts it otherwise, a word spelt as the KJV never spells it.

#include <vector>

#include "bank.h"
#include "bible.h"
#include "giveaways.h"

namespace quizpack {

// A right answer in digits whose verses write the number in a form the digits do not read as
// (threescore and ten for 70, four and twenty for 24); a word of a question or answer that
// the KJV nowhere writes, where it writes a word a letter or two from it (brazen for brasen,
// cloak for cloke). Reads the KJV once, only as far as it must to find the words asked about.
std::vector<Giveaway> findKjvForms(const std::vector<Bank>& banks, const Bible& bible);

}  // namespace quizpack
