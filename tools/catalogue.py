"""The catalogue of the trains: what each category train carries, in train order (see
../shared/catalogue.md). The content generators (tools/home, tools/records, tools/voices) take
their items from here, so that a train, its records and its voice lines never disagree.
"""

# The words train's labels; two of them are filed under letter-only keys.
WORDS = [
    "Angry", "Apple", "Ball", "Cat", "Dog", "Egg", "Fish", "Goat", "Hat", "Ice", "Jug", "Kite",
    "Lion", "Moon", "Nest", "Owl", "Pig", "Queen", "Rain", "Sun", "Tree", "Umbrella", "Van", "Water",
    "X-rays", "Yum-Yum", "Zigzag",
]
WORD_KEYS = {"X-rays": "XRAY", "Yum-Yum": "YUMYUM"}

SHAPES = ["Circle", "Square", "Triangle", "Rectangle", "Star", "Heart", "Oval", "Diamond",
          "Pentagon", "Hexagon"]
COLORS = ["Red", "Blue", "Green", "Yellow", "Orange", "Purple", "Pink", "Brown", "Black", "White"]
FRUITS = ["Apple", "Banana", "Cherry", "Grapes", "Mango", "Orange", "Pear", "Pineapple",
          "Strawberry", "Watermelon"]
VEGETABLES = ["Carrot", "Potato", "Tomato", "Onion", "Peas", "Corn", "Broccoli", "Cabbage",
              "Pumpkin", "Cucumber"]

# The letter lessons' two picture words per letter, in lesson order.
LETTER_WORDS = {
    "A": ("Apple", "Ant"), "B": ("Ball", "Bee"), "C": ("Cat", "Car"), "D": ("Dog", "Duck"),
    "E": ("Egg", "Elephant"), "F": ("Fish", "Frog"), "G": ("Goat", "Grapes"),
    "H": ("Hat", "Horse"), "I": ("Igloo", "Ice cream"), "J": ("Jug", "Jelly"),
    "K": ("Kite", "Key"), "L": ("Lion", "Leaf"), "M": ("Moon", "Mouse"), "N": ("Nest", "Nose"),
    "O": ("Owl", "Orange"), "P": ("Pig", "Pen"), "Q": ("Queen", "Quilt"),
    "R": ("Rabbit", "Rain"), "S": ("Sun", "Snake"), "T": ("Tree", "Tiger"),
    "U": ("Umbrella", "Unicorn"), "V": ("Van", "Violin"), "W": ("Whale", "Water"),
    "X": ("Xylophone", "X-ray"), "Y": ("Yak", "Yo-yo"), "Z": ("Zebra", "Zip"),
}
LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]
