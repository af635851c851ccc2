#pragma once
// The quizpack command line, callable in-process for the tests.

#include <ostream>
#include <string>
#include <vector>

namespace quizpack {

// args as after the program's name; returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quizpack
