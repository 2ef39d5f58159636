// Per-frame input records, read by polling like a game engine's input: which keys went down, the
// primary pointer (mouse button 0) and one touch record per finger.
//
// The records describe what the event system dispatched in this frame's input phase and stay the
// same for the rest of the frame. Every pointer (finger or mouse, whatever its id) is a touch while
// it is down; the first pointer to go down while no other is down is also the primary pointer,
// which is what mouse button 0 reports, so a desktop mouse and a phone's first finger read the
// same.
//   touch phases: Began in the frame it went down; Moved in a frame it moved; Stationary when held
//   still; Ended (or Canceled) in the frame it lifted, and gone the frame after.
// A pointer or key never goes down and up within one frame: an up that arrives in the same frame as
// its down is kept for the next frame (so a quick tap still reads Began, then Ended).
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace engine {

// clang-format off
enum class Key {
    None, Escape, Space, Return, Backspace, Tab, Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Count
};
// clang-format on

// "Escape", "Space", "Return" (or "Enter"), "Backspace", "Tab", "Left", "Right", "Up", "Down", a
// letter "A".."Z" or a digit "0".."9"; letters in either case. Key::None for anything else.
Key keyFromName(std::string_view name);
const char* keyName(Key k);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels
    Vec2 deltaPosition;  // movement in this frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Mouse buttons: 0 is the primary pointer; other buttons never read as pressed.
    static bool getMouseButtonDown(int button);
    static bool getMouseButton(int button);
    static bool getMouseButtonUp(int button);
    // The primary pointer's position, or where a pointer was last seen when none is down.
    static Vec2 mousePosition();

    // Fingers down in this frame (and those that lifted in it), in the order they went down.
    static int touchCount();
    static Touch getTouch(int index);  // out of range: a default record (and a log line)

    static bool getKeyDown(Key k);
    static bool getKey(Key k);
    static bool getKeyUp(Key k);
    static bool anyKeyDown();
};

}  // namespace engine
