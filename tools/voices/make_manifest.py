#!/usr/bin/env python3
"""Writes content/voices.json, the one list of every line the app speaks.

The manifest is checked in and is what the voice generator reads; this script
only exists so that the hundreds of regular lines (spelled words, number
names) are built by rule instead of typed by hand. Edit the tables below and
rerun it; a content author may also edit voices.json directly, but then the
change must be carried back here or the next run will undo it.

Ids are paths: <group>/<KEY>/<kind>. KEY is the item's content key in upper
case (the form the lessons look records up by, e.g. XRAY for "X-rays"), or the
decimal number for numbers. Kinds: name, spell, explain; letters also have
sound, long, word1, word2; feedback lines are feedback/<right|wrong|sequence>/N.

Usage: make_manifest.py [--out PATH] [--check]
  --check  exit 1 if the file on disk differs from what would be written.
"""

import argparse
import json
import os
import sys
# The trains' items come from the one catalogue the generators share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from catalogue import LETTER_WORDS

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "content", "voices.json"))

# (KEY, spoken name, explanation). KEY is what the lesson spells, so it holds
# letters only.
WORDS = [
    ("ANGRY", "Angry", "Angry is a big, cross feeling. Take a deep breath and count to three."),
    ("APPLE", "Apple", "An apple is a round, crunchy fruit. It can be red or green."),
    ("BALL", "Ball", "A ball is round. You can throw it, kick it and catch it!"),
    ("CAT", "Cat", "A cat is a soft, furry pet. It says meow!"),
    ("DOG", "Dog", "A dog is a friendly pet. It says woof, woof!"),
    ("EGG", "Egg", "An egg has a hard shell. Baby chicks hatch out of eggs!"),
    ("FISH", "Fish", "A fish lives in the water. It swims with its fins."),
    ("GOAT", "Goat", "A goat lives on a farm. It says maa!"),
    ("HAT", "Hat", "A hat goes on your head. It keeps the sun off."),
    ("ICE", "Ice", "Ice is water that is very, very cold. It is hard and slippery!"),
    ("JUG", "Jug", "A jug holds water or milk. We pour from it into a cup."),
    ("KITE", "Kite", "A kite flies high in the sky when the wind blows."),
    ("LION", "Lion", "A lion is a big cat with a fluffy mane. It has a loud roar!"),
    ("MOON", "Moon", "The moon shines in the sky at night."),
    ("NEST", "Nest", "A nest is a bird's home. Birds lay their eggs in it."),
    ("OWL", "Owl", "An owl is a bird that is awake at night. It says hoo, hoo!"),
    ("PIG", "Pig", "A pig lives on a farm. It says oink, oink!"),
    ("QUEEN", "Queen", "A queen wears a shiny crown on her head."),
    ("RAIN", "Rain", "Rain is water falling from the clouds. Splash in the puddles!"),
    ("SUN", "Sun", "The sun shines in the sky. It gives us light and keeps us warm."),
    ("TREE", "Tree", "A tree is a tall plant with a trunk, branches and leaves."),
    ("UMBRELLA", "Umbrella", "An umbrella keeps you dry when it rains."),
    ("VAN", "Van", "A van is a big car. It can carry lots of things."),
    ("WATER", "Water", "We drink water when we are thirsty. Fish swim in water too."),
    ("XRAY", "X-ray", "An X-ray is a picture of the bones inside your body."),
    ("YUMYUM", "Yum-yum", "Yum-yum means the food is very tasty!"),
    ("ZIGZAG", "Zigzag", "A zigzag line goes up and down, up and down."),
]

SHAPES = [
    ("CIRCLE", "Circle", "A circle is round, like a wheel."),
    ("SQUARE", "Square", "A square has four sides, and they are all the same."),
    ("TRIANGLE", "Triangle", "A triangle has three sides and three corners."),
    ("RECTANGLE", "Rectangle", "A rectangle has four sides, two long and two short. A door is a rectangle."),
    ("STAR", "Star", "A star has five points. Stars twinkle in the night sky."),
    ("HEART", "Heart", "A heart is the shape of love."),
    ("OVAL", "Oval", "An oval is like a stretched circle. It is the shape of an egg."),
    ("DIAMOND", "Diamond", "A diamond has four sides and stands on one corner, like a kite."),
    ("PENTAGON", "Pentagon", "A pentagon has five sides and five corners."),
    ("HEXAGON", "Hexagon", "A hexagon has six sides. Bees build hexagons in their honeycomb."),
]

COLORS = [
    ("RED", "Red", "Red is the color of a ripe strawberry."),
    ("BLUE", "Blue", "Blue is the color of the sky on a sunny day."),
    ("GREEN", "Green", "Green is the color of grass and leaves."),
    ("YELLOW", "Yellow", "Yellow is the color of the sun and of bananas."),
    ("ORANGE", "Orange", "Orange is the color of carrots and of oranges."),
    ("PURPLE", "Purple", "Purple is the color of grapes and plums."),
    ("PINK", "Pink", "Pink is the color of a flamingo."),
    ("BROWN", "Brown", "Brown is the color of chocolate and of tree trunks."),
    ("BLACK", "Black", "Black is the color of the night sky."),
    ("WHITE", "White", "White is the color of snow and fluffy clouds."),
]

FRUITS = [
    ("APPLE", "Apple", "An apple is a crunchy fruit. It grows on a tree."),
    ("BANANA", "Banana", "A banana is a long yellow fruit. Monkeys love bananas!"),
    ("CHERRY", "Cherry", "A cherry is a small, round, red fruit with a stone inside."),
    ("GRAPES", "Grapes", "Grapes are small, round fruits. They grow in bunches."),
    ("MANGO", "Mango", "A mango is a sweet, juicy fruit. It is orange inside."),
    ("ORANGE", "Orange", "An orange is a round, juicy fruit. We peel it before we eat it."),
    ("PEAR", "Pear", "A pear is a sweet, juicy fruit. It is round at the bottom and thin at the top."),
    ("PINEAPPLE", "Pineapple", "A pineapple is spiky on the outside, and sweet and yellow on the inside."),
    ("STRAWBERRY", "Strawberry", "A strawberry is a little red fruit with tiny seeds on the outside."),
    ("WATERMELON", "Watermelon", "A watermelon is a very big fruit. It is green outside and red inside."),
]

VEGETABLES = [
    ("CARROT", "Carrot", "A carrot is a long orange vegetable. It grows under the ground."),
    ("POTATO", "Potato", "A potato grows under the ground. We can make mash and chips from it."),
    ("TOMATO", "Tomato", "A tomato is red, round and juicy. It is yummy in a salad."),
    ("ONION", "Onion", "An onion has lots of layers. Cutting it can make you cry!"),
    ("PEAS", "Peas", "Peas are small, round and green. They grow in a pod."),
    ("CORN", "Corn", "Corn is yellow and sweet. It grows on a cob."),
    ("BROCCOLI", "Broccoli", "Broccoli is green. It looks like a little tree."),
    ("CABBAGE", "Cabbage", "A cabbage is a big, round ball of leaves."),
    ("PUMPKIN", "Pumpkin", "A pumpkin is big, round and orange. It grows on the ground."),
    ("CUCUMBER", "Cucumber", "A cucumber is long, green and crunchy. It is full of water."),
]

# The play-games train's categories: (wagon label, spoken name, spelled line, explanation).
CATEGORIES = [
    ("SHAPES", "Shapes", None, "Let's play with shapes!"),
    ("FRUITS", "Fruits", None, "Let's play with yummy fruits!"),
    ("VEGETABLES", "Vegetables", None, "Let's play with healthy vegetables!"),
    ("COLORS", "Colors", None, "Let's play with colors!"),
    # Spelling "capital alphabets" letter by letter is far too long for a
    # four-year-old; the alphabet's own start says the same thing.
    ("CAPITALALPHABETS", "Capital letters", "A. B. C. Capital letters!",
     "Let's play with the big letters, from A to Z!"),
    ("NUMBERS", "Numbers", None, "Let's count and play with numbers!"),
    ("WORDS", "Words", None, "Let's play with words and pictures!"),
]

FEEDBACK = {
    "right": ["Well done!", "Great job!", "Super!", "You did it!", "Hooray!",
              "Fantastic!", "Brilliant!", "Wow, you are so clever!"],
    "wrong": ["Oops, try again!", "Not quite. Try again!", "Almost! Have another go!",
              "Hmm, try a different one!", "Keep trying, you can do it!"],
    "sequence": ["Try the next letter!", "Wait! Which letter comes next?",
                 "Let's go in order, one letter at a time!",
                 "Good letter! It goes in another place.", "Left to right. Try the next one!"],
}

# Counting things for the number explanations, cycled through so that a row
# of numbers does not say "stars" a hundred times. Each is a picture the
# number lesson can show (content/pictures/items).
COUNT_THINGS = [("star", "stars"), ("apple", "apples"), ("ball", "balls"), ("balloon", "balloons")]

ONES = ["Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten",
        "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen",
        "Eighteen", "Nineteen"]
TENS = ["", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"]


def number_name(n):
    if n < 20:
        return ONES[n]
    if n < 100:
        tens, ones = divmod(n, 10)
        return TENS[tens] + ("" if ones == 0 else "-" + ONES[ones].lower())
    if n == 100:
        return "One hundred"
    raise ValueError(n)


def spelled(key, word):
    """The letters one by one, then the whole word: "A. P. P. L. E. Apple!"."""
    return " ".join(c + "." for c in key) + " " + word + "!"


def build():
    lines = []

    def add(line_id, text):
        lines.append({"id": line_id, "text": text})

    for group, table in (("words", WORDS), ("shape", SHAPES), ("color", COLORS),
                         ("fruit", FRUITS), ("vegetable", VEGETABLES)):
        for key, name, explain in table:
            add(f"{group}/{key}/name", name)
            add(f"{group}/{key}/spell", spelled(key, name))
            add(f"{group}/{key}/explain", explain)

    for letter in sorted(LETTER_WORDS):
        w1, w2 = LETTER_WORDS[letter]
        add(f"letters/{letter}/name", letter)
        add(f"letters/{letter}/spell", f"{letter}. {letter} for {w1.lower()}. {letter} for {w2.lower()}!")
        add(f"letters/{letter}/explain", f"{letter} is for {w1.lower()} and {w2.lower()}. Can you find the letter {letter}?")
        add(f"letters/{letter}/sound", f"{letter}!")
        add(f"letters/{letter}/long", f"{letter}, as in {w1.lower()}.")
        add(f"letters/{letter}/word1", w1 + ".")
        add(f"letters/{letter}/word2", w2 + ".")

    # Zero is only ever a digit piece (in 10, 20 ...); it gets a name so the
    # digit pieces can all speak.
    add("numbers/0/name", "Zero")
    add("numbers/0/explain", "Zero. Zero means none at all!")
    for n in range(1, 101):
        name = number_name(n)
        one, many = COUNT_THINGS[(n - 1) % len(COUNT_THINGS)]
        thing = one if n == 1 else many
        add(f"numbers/{n}/name", name)
        add(f"numbers/{n}/explain", f"{name}. Count {name.lower()} {thing}!")
    add("numbers/plus", "plus")
    add("numbers/equal", "equals")

    for key, name, spell, explain in CATEGORIES:
        add(f"categories/{key}/name", name)
        add(f"categories/{key}/spell", spell or spelled(key, name))
        add(f"categories/{key}/explain", explain)

    for kind, texts in FEEDBACK.items():
        for i, text in enumerate(texts):
            add(f"feedback/{kind}/{i}", text)

    ids = [l["id"] for l in lines]
    dup = {i for i in ids if ids.count(i) > 1}
    if dup:
        raise SystemExit(f"duplicate ids: {sorted(dup)}")
    return {"lines": lines}


def render(doc):
    # One line per entry keeps diffs of the checked-in file readable.
    body = ",\n".join("    " + json.dumps(l, ensure_ascii=False) for l in doc["lines"])
    return '{\n  "lines": [\n' + body + "\n  ]\n}\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    text = render(build())
    if args.check:
        try:
            with open(args.out, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            print(f"{args.out} is out of date; run {os.path.basename(__file__)}", file=sys.stderr)
            return 1
        return 0
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"wrote {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
