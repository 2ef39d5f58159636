// The opening show every lesson kind shares, over the kinds: a word lesson and a letter lesson,
// each with its real scene and content. The slots are dealt lower and upper alternately, each
// once; the freed pieces fly to them; the child's first drag ends the show where the pieces are.
#include "lessons/common/pop_in.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "lessons/alphabet_numbers/alphabet_fixture.h"
#include "lessons/words/word_fixture.h"

namespace {

using engine::Object;
using engine::Vec3;
using CT = Category::CategoryType;

// A word lesson (CAT): its letters by index, freed once every outline exists.
struct WordKind : wordtest::WordLessonTest {
    void openItem() { open(CT::words, "CAT"); }
    void untilFreed() { untilOutlines(); }
    LessonPopIn& show() const { return pop(); }
    std::vector<Object*> pieces() const {
        std::vector<Object*> out;
        for (CharController* c : letters()) out.push_back(c ? &c->object() : nullptr);
        return out;
    }
    void dragPiece(size_t k, Vec3 at) { dragTo(letters()[k], at, false); }
    void endItem() { pop().ValueReset(); }
};

// A letter lesson (S): its three pieces in the row's order, freed by the sweep.
struct LetterKind : alphabettest::AlphabetLessonTest {
    void openItem() { open(CT::CapitalABCD, "S"); }
    void untilFreed() { swept(); }
    LessonPopIn& show() const { return pop(); }
    std::vector<Object*> pieces() const {
        std::vector<Object*> out;
        for (auto& c : pop().allcharController) out.push_back(c ? &c->object() : nullptr);
        return out;
    }
    void dragPiece(size_t k, Vec3 at) {
        for (int i = 0; i < 3; ++i)
            if (piece(i) == pieces()[k]) dragTo(i, at, false);
    }
    void endItem() { pop().ValueReset(); }
};

template <class Kind>
struct PopInKinds : Kind {};

using Kinds = ::testing::Types<WordKind, LetterKind>;
struct KindNames {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, WordKind> ? "words" : "letters";
    }
};
TYPED_TEST_SUITE(PopInKinds, Kinds, KindNames);

// Piece 0 takes a lower slot, piece 1 an upper one, piece 2 a lower one again, no slot twice; the
// freed pieces fly there and land.
TYPED_TEST(PopInKinds, PiecesTakeLowerAndUpperSlotsAlternatelyAndFlyThere) {
    this->openItem();
    this->untilFreed();
    LessonPopIn& show = this->show();
    const std::vector<Object*> pieces = this->pieces();
    ASSERT_EQ(pieces.size(), 3u);
    ASSERT_GE(show.rvrandomposesArr.size(), 3u);
    const auto& at = show.rvrandomposesArr;
    EXPECT_LT(at[0].y, at[1].y) << "piece 0 lower than piece 1";
    EXPECT_LT(at[2].y, at[1].y) << "piece 2 lower than piece 1";
    EXPECT_NE(at[0].x, at[2].x) << "two pieces in one slot";
    EXPECT_TRUE(show._isDispos);
    this->run(3);  // every flight has landed
    for (size_t k = 0; k < pieces.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(pieces[k], nullptr);
        EXPECT_NEAR(pieces[k]->position().x, at[k].x, 1);
        EXPECT_NEAR(pieces[k]->position().y, at[k].y, 1);
    }
}

// The first drag switches the show off: a piece still on its way stops where it is.
TYPED_TEST(PopInKinds, TheFirstDragEndsTheShowWhereThePiecesAre) {
    this->openItem();
    this->untilFreed();
    const std::vector<Object*> pieces = this->pieces();
    ASSERT_EQ(pieces.size(), 3u);
    this->dragPiece(1, pieces[1]->position());
    this->frames(2);
    EXPECT_FALSE(this->show().enabled());
    const Vec3 still = pieces[2]->position();
    this->frames(10);
    EXPECT_EQ(pieces[2]->position().x, still.x);
    EXPECT_EQ(pieces[2]->position().y, still.y);
}

// A step away from an item in the middle of its show (a pop step still due) ends the show: nothing
// of it is left to run on the next item's pieces.
TYPED_TEST(PopInKinds, LeavingTheItemEndsWhatItsShowHadStillToDo) {
    this->openItem();
    for (int i = 0; i < 600 && !this->show().isInvoking(); ++i) this->frames(1);
    ASSERT_TRUE(this->show().isInvoking()) << "a pop step is due";
    this->endItem();
    EXPECT_FALSE(this->show().isInvoking());
    EXPECT_FALSE(this->show().isWave);
    EXPECT_FALSE(this->show()._isDispos);
}

}  // namespace
