#include "lessons/words/background_changer.h"

#include "engine/core/log.h"

void backroundChanger::awake() {
    if (!instance) instance = this;
}

void backroundChanger::start() {
    _backroundImage = object().getComponent<engine::Image>();
}

void backroundChanger::ChangeBgColor(float r, float g, float b, float a) {
    if (!_backroundImage) {
        engine::logLine("exception ex: backroundChanger on " + object().path() + " has no image");
        return;
    }
    _backroundImage->color = engine::Color(r, g, b, a);
}

void backroundChanger::ChangecBgImage(engine::Picture sprite) {
    if (!_backroundImage) {
        engine::logLine("exception ex: backroundChanger on " + object().path() + " has no image");
        return;
    }
    _backroundImage->sprite = std::move(sprite);
}

void backroundChanger::SetDefaultColor() {
    ChangeBgColor(1, 1, 1, 1);
}

ENGINE_REGISTER_COMPONENT(backroundChanger);
