/*
 * Turns key presses on the board into changes of GameState and runs the wait in which they arrive.
 * defineBoardKeys has to tie the traps to their handlers first; boardKeyWait then switches the
 * traps on, offers the wait that boardWait describes and stays there until a handler sets
 * waitingForKey to 0. The handlers leave their results in cursorCell, boardRedrawPending and
 * questionPending for the code that runs after the wait. cellAfterMove holds the wrap-around rule
 * for both the handlers and the search for each square's shortest key path.
 */
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "platform/colors.h"
#include "records/question_record.h"
#include "state/game_context.h"
#include "state/key_traps.h"
#include "state/screen_words.h"

namespace bq {

// Expects a cell from 1 to 20 and returns one in the same range. Sideways moves wrap by remainder:
// left from 6 gives 5, a multiple of 5, so the result is 10; left from 1 gives 0, which also has
// remainder 0, and ends on 5. Moves up and down wrap by range: up from 3 gives -2, then 18.
int cellAfterMove(int cell, CursorMove move) {
  switch (move) {
    case CursorMove::up:
      cell -= 5;
      if (cell < 1) cell += 20;
      break;
    case CursorMove::left:
      cell -= 1;
      if (cell % 5 == 0) cell += 5;
      break;
    case CursorMove::right:
      cell += 1;
      if (cell % 5 == 1) cell -= 5;
      break;
    case CursorMove::down:
      cell += 5;
      if (cell > 20) cell -= 20;
      break;
  }
  return cell;
}

namespace {

// Clearing waitingForKey ends the wait after every single move, so the box can be redrawn between
// two key presses. previousCursorCell is not touched here.
void moveCursor(Game& g, CursorMove move) {
  g.state.cursorCell = static_cast<std::int16_t>(cellAfterMove(g.state.cursorCell, move));
  g.state.waitingForKey = 0;
}

// The order settles ties between equally short ways: from cell 1 to cell 7 the search finds right,
// then down, because right is tried before down and cell 2 is therefore expanded before cell 6.
constexpr std::array<std::pair<CursorMove, PcKey>, 4> kMoveKeys = {{
    {CursorMove::up, PcKey::arrowUp},
    {CursorMove::left, PcKey::arrowLeft},
    {CursorMove::right, PcKey::arrowRight},
    {CursorMove::down, PcKey::arrowDown},
}};

// The fewest cursor keys from the cursor's cell to each cell, found by the moves themselves.
std::array<std::vector<PcKey>, kBoardCells + 1> waysFrom(int start) {
  std::array<std::vector<PcKey>, kBoardCells + 1> way;
  std::array<bool, kBoardCells + 1> reached{};
  // A cell is marked as reached when it is queued, so it enters at most once and one slot per cell
  // is enough.
  std::array<int, kBoardCells> queue{};
  int head = 0;
  int tail = 0;
  queue[tail++] = start;
  reached[start] = true;
  while (head < tail) {
    const int cell = queue[head++];
    for (const auto& [move, key] : kMoveKeys) {
      const int next = cellAfterMove(cell, move);
      if (reached[next]) continue;
      reached[next] = true;
      // Cells leave the queue in order of distance, so the first way found to a cell is a shortest
      // one and is kept. The start's own way stays empty.
      way[next] = way[cell];
      way[next].push_back(key);
      queue[tail++] = next;
    }
  }
  return way;
}

}  // namespace

void moveCursorUp(Game& g) {
  moveCursor(g, CursorMove::up);
}
void moveCursorLeft(Game& g) {
  moveCursor(g, CursorMove::left);
}
void moveCursorRight(Game& g) {
  moveCursor(g, CursorMove::right);
}
void moveCursorDown(Game& g) {
  moveCursor(g, CursorMove::down);
}

void pickQuestion(Game& g) {
  Console& con = g.con;
  GameState& s = g.state;
  const int cell = s.cursorCell;
  // waitingForKey stays as it is for a taken cell, so the same wait goes on after the beep.
  if (s.cellUsed[cell] == 1) {
    con.beep();
    return;
  }
  s.cellUsed[cell] = 1;
  // No new round until the next board wait: the question and the journey board come first.
  con.disableKeyTrap(trap::kNewRound);
  ++s.roundQuestionCount;
  con.clearScreen();
  // The category counts from 1 but the difficulty index from 0: cell 7 gives category 2 and index
  // 1, the 200-point row.
  s.category = static_cast<std::int16_t>((cell - 1) % 5 + 1);
  s.difficultyIndex = static_cast<std::int16_t>((cell - 1) / 5);
  s.waitingForKey = 0;
  s.boardRedrawPending = 1;
  s.questionPending = 1;
}

// The current player is left alone: a new round does not change whose turn it is.
void startNewRound(Game& g) {
  GameState& s = g.state;
  for (int cell = 1; cell <= kBoardCells; ++cell) s.cellUsed[cell] = 0;
  s.waitingForKey = 0;
  s.boardRedrawPending = 1;
  s.cursorCell = 1;
  s.roundQuestionCount = 0;
  ++s.roundNumber;
  g.con.setColor(color::kLightBlue, color::kBlack);
}

// The handlers hold g by reference, so the Game must outlive them.
void defineBoardKeys(Game& g) {
  Console& con = g.con;
  con.setKeyHandler(trap::kNewRound, [&g] { startNewRound(g); });
  con.setKeyHandler(trap::kUp, [&g] { moveCursorUp(g); });
  con.setKeyHandler(trap::kLeft, [&g] { moveCursorLeft(g); });
  con.setKeyHandler(trap::kRight, [&g] { moveCursorRight(g); });
  con.setKeyHandler(trap::kDown, [&g] { moveCursorDown(g); });
  con.defineUserKey(trap::kPick, 0, scan::kInsert);
  con.defineUserKey(trap::kPickEnter, 0, scan::kEnter);
  con.defineUserKey(trap::kPickZero, 0, scan::kDigit0);
  for (int t : {trap::kPick, trap::kPickEnter, trap::kPickZero})
    con.setKeyHandler(t, [&g] { pickQuestion(g); });
}

KeyWait boardWait(const GameState& s) {
  KeyWait w;
  w.kind = WaitKind::board;
  w.keys = {{PcKey::arrowUp, "Up"},
            {PcKey::arrowDown, "Down"},
            {PcKey::arrowLeft, "Left"},
            {PcKey::arrowRight, "Right"},
            {PcKey::insert, "Take this question"},
            {PcKey::f2, "New round"},
            {PcKey::f10, "Quit"}};
  // Targets count from 0 and are pushed in cell order below, so cell 1 is target 0.
  w.selected = s.cursorCell - 1;
  const auto ways = waysFrom(s.cursorCell);
  for (int cell = 1; cell <= kBoardCells; ++cell) {
    const int level = (cell - 1) / 5 + 1;
    std::string label = std::string(categoryName((cell - 1) % 5 + 1)) + ", " +
                        std::to_string(100 * level) + " points";
    if (s.cellUsed[cell] == 1) label += ", taken";
    w.targets.push_back(
        {.area = {cellFrameRow(cell), cellFrameColumn(cell), 3, 5},
         .label = std::move(label),
         .keys = cell == s.cursorCell ? std::vector<PcKey>{PcKey::insert} : ways[cell]});
  }
  return w;
}

// waitingForKey must be nonzero on entry, because nothing here sets it and the wait lasts only
// while it is.
void boardKeyWait(Game& g, bool wholeBoard) {
  Console& con = g.con;
  for (int t : trap::kBoardKeys) con.enableKeyTrap(t);
  con.checkPoint();
  con.hideKeyLabels();
  con.checkPoint();
  con.moveCursor(25, 21);
  con.setColor(color::kLightBlue, color::kBlack);
  con.printText("F2:  Get new round.       F10:  Quit");
  // Keys typed during the question or the journey board do not steer the board.
  con.discardTypedAhead(7);
  {
    // The inner block ends the offer's lifetime as soon as the wait is over, before the traps go
    // off.
    const OfferedWait offer = con.offerWait(
        withWords(boardWait(g.state), wholeBoard ? boardWords(g.state) : cursorWords(g.state)));
    con.waitWhile([&g] { return g.state.waitingForKey != 0; });
  }
  // kQuit is not in this list, so F10 is not switched off here.
  for (int t : {trap::kUp, trap::kLeft, trap::kRight, trap::kDown, trap::kPick, trap::kNewRound,
                trap::kPickEnter, trap::kPickZero})
    con.disableKeyTrap(t);
}
}  // namespace bq
