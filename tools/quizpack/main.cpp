#include <iostream>

#include "app.h"

int main(int argc, char** argv) {
  return quizpack::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
