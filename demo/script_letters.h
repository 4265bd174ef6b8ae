#pragma once

namespace grindo {

// The letters of a replay script's line, one per message before the frame:
// the four arrows' key-downs, the space's, any other message, and a line of
// no message. Every reader and writer of scripts takes them from here.
inline constexpr char kScriptLeft = 'L';
inline constexpr char kScriptRight = 'R';
inline constexpr char kScriptUp = 'U';
inline constexpr char kScriptDown = 'D';
inline constexpr char kScriptSpace = 'S';
inline constexpr char kScriptOther = 'x';
inline constexpr char kScriptNone = '.';

}  // namespace grindo
