/*
 * Keeps the registered kinds in two process-wide tables, one slot per category and a list of
 * games, and finds from them the kind that stands for the open lesson. The tables hold plain
 * pointers and own nothing.
 */
#include "lessons/common/lesson_kind.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/log.h"

namespace {

// A local static is built at the first call, so a registration made while other statics initialise
// finds it ready; slots nobody registered stay null.
std::array<LessonKind*, Category::kCategoryCount>& kinds() {
    static std::array<LessonKind*, Category::kCategoryCount> all{};
    return all;
}

std::vector<LessonKind*>& games() {
    static std::vector<LessonKind*> all;
    return all;
}

}  // namespace

void LessonKind::Register(std::initializer_list<Category::CategoryType> categories,
                          LessonKind& kind) {
    for (Category::CategoryType type : categories) {
        const int i = static_cast<int>(type);
        if (i >= 0 && i < Category::kCategoryCount) kinds()[static_cast<size_t>(i)] = &kind;
    }
}

void LessonKind::RegisterGame(LessonKind& game) {
    auto& all = games();
    if (std::find(all.begin(), all.end(), &game) == all.end()) all.push_back(&game);
}

LessonKind* LessonKind::For(Category::CategoryType type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= Category::kCategoryCount) return nullptr;
    return kinds()[static_cast<size_t>(i)];
}

// With several games open, the one registered first wins.
LessonKind* LessonKind::OpenGame() {
    for (LessonKind* game : games())
        if (game->SceneOpen()) return game;
    return nullptr;
}

LessonKind* LessonKind::Current() {
    if (LessonKind* game = OpenGame()) return game;
    return For(Category::categorytype);
}
