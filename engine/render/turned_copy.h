// Copying a picture turned (and scaled) onto a software target, one pass over the pixels it covers.
//
// A target pixel is drawn when its centre lies inside the picture's parallelogram (the part of the
// picture's texels the quad shows, [s0, s1) x [t0, t1), carried onto the target by `origin`,
// `alongS` and `alongT`); it shows the nearest texel, modulated by the tint and blended over the
// target (or copied, unblended). Each row's covered span is found first, and the texel position
// steps along it in 16.16 fixed point, so a picture costs the pixels it covers, not its bounding
// box, and no surface besides the target's is made.
// Meets: the painter (turned pictures on a software target).
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/linear_scale.h"
#include "engine/render/target_pixels.h"

namespace engine::render {

// Where the picture lands: in target pixels (y down from the top-left), the point of texel
// position (0, 0) and the steps of one texel along each texture axis.
struct TurnedPlacement {
    Vec2 origin, alongS, alongT;
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;  // the texels shown
};

// Draws `picture` (RGBA bytes in `pictureOrder`) as placed. False, drawing nothing, when the
// placement is degenerate (no area). `blend` false copies the modulated texels as they are.
bool copyTurned(const PixelsView& picture, ChannelOrder pictureOrder, const TurnedPlacement& at,
                Tint tint, bool blend, const ClipBox& clip, TargetPixels& target);

}  // namespace engine::render
