// Needle: the needle's ticks over the segments, the pick of the segment it rests on, and the way
// to the timeline scene.
//
// Its trigger overlaps the six segment colliders ("Green", "Purple", "Yellow", "Orange", "Pink",
// "Blue": slot indices 0 to 5). Entering a segment other than the last one ticked plays that
// segment's tick. In a physics step while it overlaps a segment, with a pick armed, no finger
// turn and no automatic spin, it picks: the segment's name shows, the item in the matching slot is
// the pick, the handle and the back button stop taking touches, and 2 s later the screen is
// covered, the record loaded, the spinner hidden, and 1 s after that "TimelineScene" is loaded
// additively. No second pick starts while the timeline is on its way or open.
//
// PlayAudio: the tick of one segment, alternating between its two sound sources, the first one at
// a random pitch in [_minPitchFlt, _maxPitchFlt].
// Meets: Spinner, RotateNeedle (rest and arming), ClickControl, Controller (slots, record, hiding),
// TransitionEffect, SelectTimeline (reads the pick).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/graphic.h"

class PlayAudio : public engine::Component {
    ENGINE_COMPONENT(PlayAudio)
  public:
    std::vector<engine::Ref<engine::AudioSource>> Arrspinnersoundaudiosources;  // two sources
    bool _isFristPlay = false;
    float _maxPitchFlt = 1.1f;
    float _minPitchFlt = 0.9f;

    void PlayRandomAudio();

    static void describe(engine::Schema<PlayAudio>& s) {
        s.field("Arrspinnersoundaudiosources", &PlayAudio::Arrspinnersoundaudiosources)
            .field("_isFristPlay", &PlayAudio::_isFristPlay)
            .field("_maxPitchFlt", &PlayAudio::_maxPitchFlt)
            .field("_minPitchFlt", &PlayAudio::_minPitchFlt)
            .method("PlayRandomAudio", &PlayAudio::PlayRandomAudio);
    }
};

class Needle : public engine::Component {
    ENGINE_COMPONENT(Needle)
  public:
    inline static engine::Ref<Needle> instance;

    engine::Ref<engine::Text> selectedValueTxt;
    engine::Template ParticleGO;  // optional burst over the picked slot
    bool isOneTime = false;
    std::string seletedTemplate;
    engine::Ref<engine::AudioSource> spinnerStopAS;  // optional
    engine::Ref<engine::Object> _lastObj;

    // The slot index of a segment's name: "Green" 0 ... "Blue" 5; any other text 0.
    static int IndexOf(const std::string& colour);
    int GetIndex() const;
    void OnClickNeedle();
    void IsOneTimeStatus(bool status);
    void ChangeTimelineScene();
    void LoadTimelineScene();

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Component& other) override;
    void onTriggerStay(engine::Component& other) override;

    static void describe(engine::Schema<Needle>& s) {
        s.field("selectedValueTxt", &Needle::selectedValueTxt)
            .field("ParticleGO", &Needle::ParticleGO)
            .field("spinnerStopAS", &Needle::spinnerStopAS)
            .method("OnClickNeedle", &Needle::OnClickNeedle)
            .method("IsOneTimeStatus", &Needle::IsOneTimeStatus)
            .method("ChangeTimelineScene", &Needle::ChangeTimelineScene)
            .method("LoadTimelineScene", &Needle::LoadTimelineScene);
    }

  private:
    void pick(engine::Object& segment);
};
