// The lesson kinds the app has: one registration call per lesson folder, made once at start-up
// (and by tests that build lessons without the whole app). A new lesson kind adds its folder's
// call here.
#pragma once

void registerLessonKinds();
