#pragma once
// What a bank asks about, beside the Bible it asks from: for a writer choosing what to write next.

#include <ostream>
#include <string>
#include <vector>

namespace quizpack {

// quizpack stats: the questions per book against the book's share of the KJV's verses, the
// parables and the women asked, where the right answer stands by length in each level, and how
// the right letter repeats. Returns the exit status.
int stats(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace quizpack
