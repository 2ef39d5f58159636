// A parent gate made in code (challenge, keyed digits and erase key, no panel animation), and the
// answer an adult would key for its challenge.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "services/validate_scripts_train_scene.h"

namespace gatetest {

struct Gate {
    ValidateScriptsTrainScene* gate = nullptr;
    engine::Object* erase = nullptr;
};

// Starts on the next frame (the component registers itself then).
inline Gate makeGate(int digits = 3) {
    Gate g;
    engine::Object* root = engine::Object::create("ParentGate");
    auto* challenge = engine::Object::create("GateChallenge", root)->addComponent<engine::Text>();
    auto* typed = engine::Object::create("GateTyped", root)->addComponent<engine::Text>();
    g.erase = engine::Object::create("GateErase", root);
    g.gate = root->addComponent<ValidateScriptsTrainScene>();
    g.gate->numberOfDigit = digits;
    g.gate->displayText = challenge;
    g.gate->userText = typed;
    g.gate->btnBackGO = g.erase;
    return g;
}

// The digits of the challenge, in order.
inline std::vector<int> answerOf(const ValidateScriptsTrainScene& gate) {
    std::vector<int> digits;
    std::stringstream words(gate._validString);
    std::string word;
    while (std::getline(words, word, ','))
        for (int d = 0; d < 10; ++d)
            if (gate.numbersArr[static_cast<size_t>(d)] == word) digits.push_back(d);
    return digits;
}

inline void key(ValidateScriptsTrainScene& gate, const std::vector<int>& digits) {
    for (int d : digits) gate.OnClickNumbers(d);
}

}  // namespace gatetest
