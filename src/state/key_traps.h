#pragma once
// The key traps the game uses. Traps 1-10 are F1-F10, 11-14 the arrows (up, left, right, down),
// 15 and on keys the game defines itself.

#include <array>

namespace bq::trap {

inline constexpr int kNewRound = 2;  // F2: open every square of the board again
inline constexpr int kQuit = 10;     // F10: the quit question
inline constexpr int kUp = 11;
inline constexpr int kLeft = 12;
inline constexpr int kRight = 13;
inline constexpr int kDown = 14;
inline constexpr int kPick = 15;  // Insert: take the question under the cursor
// Enter and the main row's 0 take it too, for keyboards without Insert or a keypad.
inline constexpr int kPickEnter = 16;
inline constexpr int kPickZero = 17;

// The board's own keys, on only while the board waits for them, in the order they go on.
inline constexpr std::array kBoardKeys = {kUp,       kLeft, kRight,     kDown,
                                          kNewRound, kPick, kPickEnter, kPickZero};

}  // namespace bq::trap
