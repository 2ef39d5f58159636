#include "engine/ui/endless_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

namespace {

struct Extent {
    float left, right;
};

// A child's horizontal extent in its parent's (the content's) space.
Extent extentOf(const Object& o) {
    Rect lr = o.localRect();
    float x = o.localPosition().x, sx = o.localScale().x;
    float a = x + lr.x * sx, b = x + (lr.x + lr.w) * sx;
    return a <= b ? Extent{a, b} : Extent{b, a};
}

std::vector<Object*> rowOf(const Object& content) {
    std::vector<Object*> kids;
    for (auto& ch : content.children())
        if (!ch->destroyed() && ch->activeSelf() && ch->hasRect()) kids.push_back(ch.get());
    return kids;
}

void shift(Object& o, float dx) {
    o.setAnchoredPosition(o.anchoredPosition() + Vec2{dx, 0});
}

}  // namespace

ScrollRect* EndlessScroll::scrollRect() const {
    return scroll_.get();
}

Object* EndlessScroll::content() const {
    ScrollRect* s = scroll_.get();
    return s ? s->content.get() : nullptr;
}

bool EndlessScroll::resolve() {
    if (scroll_ && scroll_->content) return true;
    if (auto* s = object().getComponent<ScrollRect>()) {
        scroll_ = Ref<ScrollRect>(s);
    } else if (Object* p = object().parent()) {
        auto* s2 = p->getComponent<ScrollRect>();
        if (s2 && s2->content.get() == &object()) scroll_ = Ref<ScrollRect>(s2);
    }
    if (!scroll_ || !scroll_->content) {
        if (!complained_)
            logLine(
                "EndlessScroll on " + object().path() +
                ": needs a scroll view with a content on this object, or to be on that content");
        complained_ = true;
        scroll_ = nullptr;
        return false;
    }
    return true;
}

float EndlessScroll::viewWidth() const {
    Object* c = content();
    Object* view = scroll_->viewObject();
    Rect vr = view->localRect();
    float a = c->inverseTransformPoint(view->transformPoint(Vec3(vr.min()))).x;
    float b = c->inverseTransformPoint(view->transformPoint(Vec3(vr.max()))).x;
    return std::fabs(b - a);
}

bool EndlessScroll::longEnough() const {
    auto kids = rowOf(*content());
    if (kids.size() < 2) return false;
    float widest = 0;
    for (Object* k : kids) {
        Extent e = extentOf(*k);
        widest = std::max(widest, e.right - e.left);
    }
    float length = extentOf(*kids.back()).right - extentOf(*kids.front()).left;
    return length >= viewWidth() + widest + spacing;
}

void EndlessScroll::onEnable() {
    endless_ = false;
    if (!resolve()) return;
    Object* c = content();
    ui::updateLayout(*c);
    auto* row = c->getComponent<RowLayout>();
    if (row && row->enabled()) {
        spacing = row->spacing;
    } else {
        auto kids = rowOf(*c);
        if (kids.size() >= 2) spacing = extentOf(*kids[1]).left - extentOf(*kids[0]).right;
    }
    // A row that the view can show whole, or nearly, cannot be endless: some child would have to
    // be moved while in view. It stays the scroll view's ordinary row.
    if (!longEnough()) return;
    // Start from the laid-out row, then take the row over: an endless row has no edges to lay out
    // against or to spring back from.
    endless_ = true;
    if (row) row->setEnabled(false);
    if (auto* fit = c->getComponent<ContentSizeFitter>()) fit->setEnabled(false);
    scroll_->movementType = ScrollRect::Unrestricted;
}

void EndlessScroll::recycle() {
    Object* c = content();
    if (!c || !endless_) return;
    Object* view = scroll_->viewObject();
    Rect vr = view->localRect();
    float a = c->inverseTransformPoint(view->transformPoint(Vec3(vr.min()))).x;
    float b = c->inverseTransformPoint(view->transformPoint(Vec3(vr.max()))).x;
    float viewCentre = (a + b) / 2;
    auto kids = rowOf(*c);
    if (kids.size() < 2) return;
    // Each move shifts the row's centre by one child's width and gap, so the row settles centred on
    // the view within a child's width; bounded in case of odd gaps.
    for (size_t guard = 0; guard < 2 * kids.size() + 2; ++guard) {
        Object* first = kids.front();
        Object* last = kids.back();
        Extent ef = extentOf(*first), el = extentOf(*last);
        float rowCentre = (ef.left + el.right) / 2;
        float stepFirst = ef.right - ef.left + spacing, stepLast = el.right - el.left + spacing;
        // Only a child out of sight moves, and it lands out of sight: the row is long enough for
        // that, so the view never sees a car jump.
        if (rowCentre < viewCentre - stepFirst / 2) {
            if (ef.right > a) break;
            shift(*first, el.right + spacing - ef.left);
            first->setAsLastSibling();
            kids.erase(kids.begin());
            kids.push_back(first);
        } else if (rowCentre > viewCentre + stepLast / 2) {
            if (el.left < b) break;
            shift(*last, ef.left - spacing - el.right);
            last->setAsFirstSibling();
            kids.pop_back();
            kids.insert(kids.begin(), last);
        } else {
            break;
        }
        ++recycled_;
    }
}

void EndlessScroll::lateUpdate() {
    if (resolve()) recycle();
}

ENGINE_REGISTER_COMPONENT(EndlessScroll);

}  // namespace engine
