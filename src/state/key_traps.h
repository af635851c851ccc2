#pragma once
// The key traps the game uses. Traps 1-10 are F1-F10, 11-14 the arrows (up, left, right, down),
// 15 and on keys the game defines itself.

namespace bq::trap {

inline constexpr int kNewRound = 2;  // F2: open every square of the board again
inline constexpr int kQuit = 10;     // F10: the quit question
inline constexpr int kUp = 11;
inline constexpr int kLeft = 12;
inline constexpr int kRight = 13;
inline constexpr int kDown = 14;
inline constexpr int kPick = 15;  // Insert: take the question under the cursor

}  // namespace bq::trap
