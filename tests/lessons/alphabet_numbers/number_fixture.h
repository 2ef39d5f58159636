// Shared set-up of the number lesson tests: the letter lessons' fixture with the real number
// scene (content/scenes/PlayScreenNumbers.json, the real number records and templates) loaded as
// "PlayScreenNumbers", its feedback characters and exit slider replaced the same way, and a train
// of the hundred numbers.
#pragma once

#include <string>
#include <vector>

#include "alphabet_fixture.h"
#include "lessons/alphabet_numbers/number_sentence_voice.h"
#include "lessons/alphabet_numbers/number_sequence.h"

namespace numbertest {

using alphabettest::AlphabetLessonTest;
using engine::Object;
using engine::Vec3;

inline std::vector<std::string> hundred() {
    std::vector<std::string> out;
    for (int n = 1; n <= 100; ++n) out.push_back(std::to_string(n));
    return out;
}

struct NumberLessonTest : AlphabetLessonTest {
    NumberLessonTest() { useScene("PlayScreenNumbers"); }

    void openNumber(int n) {
        open(Category::CategoryType::numbers, std::to_string(n), hundred(), "PlayScreenNumbers");
    }

    // The open number's sequence (a new one for each item).
    NumberSequence& sequence() const {
        auto* s = dynamic_cast<NumberSequence*>(lesson().itemSequence.get());
        EXPECT_NE(s, nullptr);
        return *s;
    }

    Object* rowChild(const std::string& name, int nth = 0) const {
        int seen = 0;
        for (int i = 0; row() && i < row()->childCount(); ++i)
            if (row()->child(i)->name() == name && seen++ == nth) return row()->child(i);
        return nullptr;
    }
    std::vector<std::string> rowNames() const {
        std::vector<std::string> out;
        for (int i = 0; row() && i < row()->childCount(); ++i)
            out.push_back(row()->child(i)->name());
        return out;
    }
    // Runs frames until `done` holds or `timeout` seconds have passed.
    template <class F>
    bool runUntil(F done, double timeout) {
        double end = now() + timeout;
        while (now() < end && !done()) frame();
        return done();
    }
    // Runs until the pieces of the current phase have all been swept free and have landed.
    bool numberSwept() {
        bool ok = runUntil(
            [this] {
                auto pieces = row() ? row()->getComponentsInChildren<PieceController>()
                                    : std::vector<PieceController*>{};
                if (pieces.empty()) return false;
                for (auto* c : pieces)
                    if (!c->isDisposable) return false;
                return true;
            },
            12);
        frames(90);
        return ok;
    }
    // Drops every piece of the row on a free target of its own name and lets them settle.
    void placeAll() {
        std::vector<Object*> pieces;
        for (auto* c : row()->getComponentsInChildren<PieceController>())
            pieces.push_back(&c->object());
        std::vector<Object*> used;
        for (Object* p : pieces) {
            Object* target = nullptr;
            for (int i = 0; i < row()->childCount() && !target; ++i) {
                Object* t = row()->child(i);
                if (t->name() == "Blank_" + p->name() &&
                    std::find(used.begin(), used.end(), t) == used.end())
                    target = t;
            }
            ASSERT_NE(target, nullptr) << p->name();
            used.push_back(target);
            auto* d = p->getComponent<PieceDrag>();
            engine::PointerEvent e;
            e.position = p->position().xy();
            e.pressPosition = e.position;
            d->onPointerDown(e);
            d->onBeginDrag(e);
            e.position = target->position().xy();
            d->onDrag(e);
            p->setPosition(target->position());
            d->onEndDrag(e);
            steps(5);
        }
    }
};

}  // namespace numbertest
