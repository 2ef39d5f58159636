/*
 * Changes the colour and picture of the Image on its own object, which start() looks up. While
 * that reference is empty the setters log the object's path and change nothing.
 */
#include "lessons/words/background_changer.h"

#include "engine/core/log.h"

void BackgroundChanger::awake() {
    if (!instance) instance = this;
}

void BackgroundChanger::start() {
    _backroundImage = object().getComponent<engine::Image>();
}

void BackgroundChanger::ChangeBgColor(float r, float g, float b, float a) {
    if (!_backroundImage) {
        engine::logLine("exception ex: backroundChanger on " + object().path() + " has no image");
        return;
    }
    _backroundImage->color = engine::Color(r, g, b, a);
}

void BackgroundChanger::ChangecBgImage(engine::Picture sprite) {
    if (!_backroundImage) {
        engine::logLine("exception ex: backroundChanger on " + object().path() + " has no image");
        return;
    }
    _backroundImage->sprite = std::move(sprite);
}

void BackgroundChanger::SetDefaultColor() {
    // Goes through ChangeBgColor, so the missing-image check covers this call too.
    ChangeBgColor(1, 1, 1, 1);
}

ENGINE_REGISTER_COMPONENT(BackgroundChanger);
