/*
 * Turns authored characters into 16-bit codes and serves letter records by that code. Decoding
 * accepts text or a whole number and reports anything else through the load context. The letter
 * table is filled on awake from the authored array, and lookups depend on that having run.
 */
#include "shell/records.h"

#include "shell/atoz_data.h"

namespace engine {

// One UTF-8 character that fits in 16 bits, or nothing.
static bool decodeOneCharacter(const std::string& s, char16_t& out) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    char32_t cp = 0;
    size_t len = 0;
    if (s.empty()) return false;
    if (byte(0) < 0x80) {
        cp = byte(0), len = 1;
    } else if ((byte(0) & 0xE0) == 0xC0) {
        cp = byte(0) & 0x1F, len = 2;
    } else if ((byte(0) & 0xF0) == 0xE0) {
        cp = byte(0) & 0x0F, len = 3;
    } else {
        // A stray continuation byte (0x80 to 0xBF) in first place ends here too.
        return false;  // four bytes: beyond 16 bits
    }
    // Rejects "AB" (length 1, size 2) and cut-off sequences, which also keeps the loop below
    // within the string.
    if (s.size() != len) return false;
    for (size_t i = 1; i < len; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0xC0 | 0x29 = 0xE9.
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    out = static_cast<char16_t>(cp);
    return true;
}

void FieldCodec<char16_t>::decode(const Json& j, char16_t& out, LoadContext& ctx) {
    if (j.is_string()) {
        if (!decodeOneCharacter(j.get<std::string>(), out)) decodeError(ctx, j, "one character");
        return;
    }
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        // Checked before narrowing, because 65536 would otherwise wrap to 0.
        if (v < 0 || v > 0xFFFF) return decodeError(ctx, j, "a character code from 0 to 65535");
        out = static_cast<char16_t>(v);
        return;
    }
    decodeError(ctx, j, "one character");
}

}  // namespace engine

void ATOZDATA::awake() {
    obj = this;
    BuildDictionary();
}

// Entries are copies, so a later change to atozsArr needs a rebuild, and a rebuild invalidates
// pointers that Find returned. When two entries share a Ch, the later one wins.
void ATOZDATA::BuildDictionary() {
    atozDict.clear();
    for (const Charact& c : atozsArr) atozDict[c.Ch] = c;
}

const Charact* ATOZDATA::Find(char16_t ch) const {
    auto it = atozDict.find(ch);
    return it == atozDict.end() ? nullptr : &it->second;
}

ENGINE_REGISTER_COMPONENT(ATOZDATA);
