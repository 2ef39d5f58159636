// Drawing the motion module's skeletal figures and particles.
#include <cmath>

#include "engine/core/object.h"
#include "engine/motion/particle_system.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/render/painter.h"
#include "engine/render/scene_draw.h"

namespace engine::render {

void drawFigure(Painter& p, const SkeletonFigure& f, const Affine& m) {
    for (const PosedPart& part : f.parts()) {
        const RigAttachment* att = part.attachment;
        if (!att || part.color.a <= 0) continue;
        Affine pm = m * part.transform;
        Rect local{-part.size.x / 2, -part.size.y / 2, part.size.x, part.size.y};
        switch (att->shape) {
            case PartShape::Picture:
                // A picture that did not load was reported with the rig; its part stays empty.
                if (const PictureData* pic = att->picture.data())
                    p.picture(pic, pm, local, {}, part.color);
                break;
            case PartShape::Rect:
                p.quad(nullptr, pm, local, {}, part.color);
                break;
            case PartShape::Ellipse:
                p.ellipse(pm, local, part.color);
                break;
        }
    }
}

void drawParticles(Painter& p, const ParticleSystem& ps, const Affine& view) {
    if (ps.particles().empty()) return;
    // Sizes are in the units of the system's space: a local-space system's particles grow with
    // its object's scale (a canvas's scale included), a world-space system's do not.
    float scale = 1;
    if (ps.space == SimulationSpace::Local) {
        Vec2 s = ps.object().lossyScale();
        scale = std::sqrt(std::fabs(s.x * s.y));
    }
    const PictureData* pic = ps.material.data();
    float aspect = pic && pic->width > 0 ? float(pic->height) / float(pic->width) : 1.0f;
    for (const Particle& q : ps.particles()) {
        float size = q.size * scale;
        if (size <= 0 || q.color.a <= 0) continue;
        Affine m = view * Affine::trs(ps.worldPosition(q), q.rotation, {size, size});
        Rect local{-0.5f, -0.5f * aspect, 1, aspect};
        if (pic)
            p.picture(pic, m, local, {}, q.color);
        else
            p.disc(m, local, q.color);
    }
}

void drawMotionGraphic(Painter& p, const Graphic& g, const Affine& m) {
    if (auto* figure = dynamic_cast<const SkeletonGraphic*>(&g)) drawFigure(p, *figure, m);
}

}  // namespace engine::render
