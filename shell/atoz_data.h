// The word lessons' letter table: one Charact per letter, found by its character.
//
// A scene component of the word lesson scene (content: {"template": "Letters/LetterTable"}, or an
// ATOZDATA component with its own "atozsArr"). When it is created it becomes the table of the
// running scene (`obj`; the newest table wins, and `obj` reads empty once its scene is gone) and
// enters every entry of `atozsArr` in order under its character, so a later entry for the same
// character replaces an earlier one. The word lessons upper-case an item's name before they spell
// it, so the table needs the upper-case letters only.
#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "shell/records.h"

class ATOZDATA : public engine::Component {
    ENGINE_COMPONENT(ATOZDATA)
  public:
    std::vector<Charact> atozsArr;         // authored
    std::map<char16_t, Charact> atozDict;  // built from atozsArr when created
    inline static engine::Ref<ATOZDATA> obj;

    // The entry for `ch`, or null when the table has none (the lesson cannot spell that item).
    const Charact* Find(char16_t ch) const;

    void awake() override;

    static void describe(engine::Schema<ATOZDATA>& s) { s.field("atozsArr", &ATOZDATA::atozsArr); }

  private:
    void BuildDictionary();
};
