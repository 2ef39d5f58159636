// WagonTrain: a train of wagons as the lessons see it: the labels of its wagons in train order.
//
// The home screen's trains (TrainScroll) are WagonTrains; LevelScreenEvent remembers the one a
// lesson was opened from, and a lesson steps through its labels with next and previous.
// Meets: TrainScroll (home), LevelScreenEvent, the lessons' navigation.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

class WagonTrain : public engine::Component {
  public:
    // The wagons' labels: index i for wagon i + 1.
    virtual const std::vector<std::string>& WagonLabels() const = 0;
};
