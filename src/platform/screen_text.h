#pragma once
// The characters of the screen as text for a reader who cannot see the picture: each row as
// the PC shows it, in UTF-8, without its trailing blanks; rows with nothing on them left out.

#include <string>

namespace bq {

class Display;

std::string screenText(const Display& display);

}  // namespace bq
