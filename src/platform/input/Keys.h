#pragma once

namespace tl::key {

// The engine's key codes. Their values are those of the desktop's window library (its window
// checks that when it is built), so recorded key events read the same everywhere; the web
// window translates the browser's key names into them.
constexpr int Space = 32;
constexpr int Num1 = 49, Num2 = 50, Num3 = 51, Num4 = 52;
constexpr int A = 65, C = 67, D = 68, E = 69, M = 77, N = 78, R = 82, S = 83, U = 85, W = 87,
              X = 88;
constexpr int Escape = 256, Enter = 257;
constexpr int Right = 262, Left = 263, Down = 264, Up = 265;
constexpr int F3 = 292, F11 = 300;

}  // namespace tl::key
