/*
 * Answers input polling from the event system's current frame records and converts between keys
 * and their names. Each query fetches the records anew, and without an event system it reports
 * nothing pressed and no touches. The records change in the input phase, so edge answers hold from
 * one dispatch to the next.
 */
#include "engine/ui/input.h"

#include <cctype>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {
// Indexed by Key's value, so the order must match the enum. The assertion below checks only the
// count and would not notice two swapped names.
const char* const kNames[] = {
    "None", "Escape", "Space", "Return", "Backspace", "Tab", "Left", "Right", "Up", "Down",
    "A",    "B",      "C",     "D",      "E",         "F",   "G",    "H",     "I",  "J",
    "K",    "L",      "M",     "N",      "O",         "P",   "Q",    "R",     "S",  "T",
    "U",    "V",      "W",     "X",      "Y",         "Z",   "0",    "1",     "2",  "3",
    "4",    "5",      "6",     "7",      "8",         "9"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(Key::Count), "one name per key");

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Polling reads the event system's records without making one: a world with no input has none.
const EventSystem::Frame* records() {
    EventSystem* es = findEventSystem();
    return es ? &es->frame() : nullptr;
}
}  // namespace

Key keyFromName(std::string_view name) {
    // An alias for reading only: keyName(Key::Return) gives "Return".
    if (sameIgnoringCase(name, "Enter")) return Key::Return;
    for (int i = 1; i < int(Key::Count); ++i)
        if (sameIgnoringCase(name, kNames[i])) return Key(i);
    return Key::None;
}

const char* keyName(Key k) {
    int i = int(k);
    // The range check also covers Key::Count and values cast from outside the enum.
    return (i >= 0 && i < int(Key::Count)) ? kNames[i] : "None";
}

bool Input::getMouseButtonDown(int button) {
    auto* f = records();
    // Button 0 stands for the primary pointer, mouse or finger; other buttons read as up.
    return button == 0 && f && f->primaryDown;
}
bool Input::getMouseButton(int button) {
    auto* f = records();
    return button == 0 && f && f->primaryHeld;
}
bool Input::getMouseButtonUp(int button) {
    auto* f = records();
    return button == 0 && f && f->primaryUp;
}
Vec2 Input::mousePosition() {
    auto* f = records();
    return f ? f->pointerPosition : Vec2{};
}

int Input::touchCount() {
    auto* f = records();
    // Includes touches that ended in this frame.
    return f ? static_cast<int>(f->touches.size()) : 0;
}

Touch Input::getTouch(int index) {
    auto* f = records();
    // The index is a place in this frame's list, not a finger's id, and can shift when ended
    // touches are removed. A bad index is logged and yields a default Touch.
    if (!f || index < 0 || index >= static_cast<int>(f->touches.size())) {
        logLine("Input.getTouch: no touch " + std::to_string(index));
        return {};
    }
    const auto& r = f->touches[static_cast<size_t>(index)];
    return {r.id, r.position, r.delta, TouchPhase(r.phase)};
}

bool Input::getKeyDown(Key k) {
    auto* f = records();
    return f && f->keysDown.count(k);
}
bool Input::getKey(Key k) {
    auto* f = records();
    return f && f->keysHeld.count(k);
}
bool Input::getKeyUp(Key k) {
    auto* f = records();
    return f && f->keysUp.count(k);
}
bool Input::anyKeyDown() {
    auto* f = records();
    // A press of the primary pointer counts as a key here.
    return f && (!f->keysDown.empty() || f->primaryDown);
}

}  // namespace engine
