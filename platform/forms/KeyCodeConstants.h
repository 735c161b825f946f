#pragma once

namespace forms {

// The key codes a window's KeyDown reports, by the classic virtual-key numbers.
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKey0 = 48;
inline constexpr int vbKeyNumpad0 = 96;
inline constexpr int vbKeyAdd = 107;
inline constexpr int vbKeySubtract = 109;
inline constexpr int vbKeyF1 = 112;
inline constexpr int vbKeyF5 = 116;
inline constexpr int vbKeyF11 = 122;
// The main keyboard's plus (equals) and minus keys.
inline constexpr int vbKeyOemPlus = 187;
inline constexpr int vbKeyOemMinus = 189;
// Shift states.
inline constexpr int vbCtrlMask = 2;

}  // namespace forms
