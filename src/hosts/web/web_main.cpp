// The game in a web page (web/page.js starts it once the game's files are in place).
#include <emscripten.h>

#include "game/game.h"
#include "hosts/web/web_host.h"

EM_JS(void, pageProgramEnded, (int status), { Module.page.programEnded(status); });

int main() {
  bq::WebHost host;
  const int status = bq::runProgram(host);
  pageProgramEnded(status);
  return status;
}
