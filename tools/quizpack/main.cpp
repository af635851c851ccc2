/*
 * Passes the arguments to quizpack::run and its result to io.finish.
 */
#include "app.h"
#include "cli/std_output.h"

int main(int argc, char** argv) {
  bq::cli::StdOutput io("quizpack");
  return io.finish(
      quizpack::run(std::vector<std::string>(argv + 1, argv + argc), io.out(), io.err()));
}
