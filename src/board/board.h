#pragma once
// The gameboard: twenty cells, five categories by four levels, a double-box cursor, and the key
// handlers that move it, take a cell's question or start a new round. Handlers only change the
// game state and end the key wait; the gameboard loop does all the drawing.

#include "platform/key_wait.h"

namespace bq {

struct Game;
struct GameState;

// Cell c (1-20): board row (c - 1) / 5 + 1 is the level, board column (c - 1) % 5 + 1 the
// category. Its frame's top row and left column on the text screen:
inline int cellFrameRow(int cell) {
  return 4 * ((cell - 1) / 5 + 1) + 4;
}
inline int cellFrameColumn(int cell) {
  return 12 * ((cell - 1) % 5 + 1) + 2;
}

// The board without cursor and labels; clears boardRedrawPending.
void drawBoardScreen(Game& game);
// The twenty labels: the cell's points, or a solid block once taken this round.
void drawCellLabels(Game& game);
// The red double box around cursorCell.
void drawCursorBox(Game& game);
// The blue single frame around previousCursorCell, which takes the double box away.
void drawCellFrame(Game& game);

// The cursor's moves, with wrap-around within the row or column.
enum class CursorMove { up, left, right, down };
int cellAfterMove(int cell, CursorMove move);

// Cursor key handlers.
void moveCursorUp(Game& game);
void moveCursorLeft(Game& game);
void moveCursorRight(Game& game);
void moveCursorDown(Game& game);
// Insert: takes the cursor's cell, or beeps when it is already taken this round.
void pickQuestion(Game& game);
// F2, and the loop after the twentieth pick: all cells free, cursor on cell 1, round + 1.
void startNewRound(Game& game);

// Attaches the board's keys to their handlers: the cursor keys, F2, and Insert, the keypad's 0,
// Enter and the main row's 0 for a pick.
void defineBoardKeys(Game& game);
// Switches the board keys on, shows the reminder line and waits until a handler ends the wait.
// wholeBoard: the board was drawn anew, so its words are news, not only the double box's.
void boardKeyWait(Game& game, bool wholeBoard);
// What the board's wait takes: its keys, and the twenty squares, each with the keys that bring
// the box there (or take it, on the box's square).
KeyWait boardWait(const GameState& state);

}  // namespace bq
