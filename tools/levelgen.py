#!/usr/bin/env python3
"""Writes the level files (content/levels/levelNN.json and specialNN.json) from the ramp below.

Content tool: run `python3 tools/levelgen.py` from the repository (or `--out DIR`). The first
level is authored by hand (the classic grave with its painted dirt, which the examples and the
first-level tests are written against) and is left as it is; every other level is written here.
Tune the ramp (dirt cover, which levels have decoration step 3, what steps 3 to 5 offer) and run
it again; the level catalogue and build list name the files by scene (Level07, Special02).
"""
import argparse
import json
import os
import random

NORMAL_LEVELS = 30
SPECIAL_LEVELS = 10

SHAPES = ["rounded", "gothic", "slab", "cross", "obelisk", "double"]
STONES = ["greyGranite", "whiteMarble", "redSandstone", "blackGranite"]
BACKDROPS = ["art/backgrounds/cemetery_day.png", "art/backgrounds/cemetery_dusk.png",
             "art/backgrounds/cemetery_night.png", "art/backgrounds/churchyard_autumn.png",
             "art/backgrounds/churchyard_snow.png"]

# The levels the examples and the level-flow tests play keep the steps they ask of a script:
# levels 2 to 6 as first authored, then step 3 comes more and more often until every level has it.
LAST_STEP_INDEX = {1: 1, 2: 0, 3: 0, 4: 1, 5: 0, 6: 1, 7: 1, 8: 0, 9: 1, 10: 0, 11: 1, 12: 1,
                   13: 0, 14: 1, 15: 1, 16: 1, 17: 0}
# What steps 3, 4 and 5 offer. Up to level 6 step 3 is flowers and step 4 candles (the special
# item waits for step 5, which starts at level 7); later levels vary the order.
EARLY_STEPS = ["flower", "candle", "special"]
LATER_STEPS = [["flower", "candle", "special"], ["candle", "flower", "special"],
               ["flower", "special", "candle"], ["candle", "special", "flower"]]
# A special level always has a special item for its last decoration up to level 6 (step 4).
SPECIAL_STEPS = [["flower", "special", "candle"], ["candle", "special", "flower"]]
SPECIAL_ITEMS = 8

# Dirt: the first layer is scraped, the film brushed, the last washed. Its cover grows gently.
SCRAPED = [("moss", [72, 92, 48]), ("lichen", [128, 132, 70]), ("leaves", [112, 78, 40])]
WASHED = [("dust", [150, 146, 136]), ("stains", [110, 100, 80]), ("droppings", [196, 194, 182])]
GRIME = ("grime", [88, 74, 58])
COUNTERS = [{"target": 0, "threshold": 24, "endShare": 0.03},
            {"target": 255, "threshold": 128, "endShare": 0.93},
            {"target": 0, "threshold": 24, "endShare": 0.03}]

PRAISE = ["Great!", "Spotless!", "Well done!", "Shining!", "Lovely!", "Gleaming!", "Neat!", "Bright!",
          "Beautiful!", "Tidy!", "Good as new!", "Cared for!"]
SPECIAL_PRAISE = ["Blessed!", "Radiant!", "Cared for!", "Peaceful!", "Honoured!", "Serene!"]


# The tall shapes stand a little smaller, so every grave's top stays below the progress bar and
# within the rows a player (and the example scripts) sweep: the cross and the obelisk reach 1.85
# and 2.05 above the ground at full size, the others 1.65 at most.
SCALE = {"cross": 0.88, "obelisk": 0.8}


def front_of(shape):
    """Where decorations go on a shape's front. The grave stands at [0, 1.6, 3]; at full size its
    slab's top is at y 1.75 and as wide as x +-0.75, and the faces are at z 2.75. Flowers and
    candles stand on the slab; the two special items on the face, or on the slab's ends beside a
    narrow cross or obelisk."""
    s = SCALE.get(shape, 1.0)
    foot = round(1.6 + 0.15 * s, 3)
    flower_x, candle_x = 0.45, 0.22
    special = [[-0.32, 2.45, 2.64], [0.32, 2.45, 2.64]]
    area = {"min": [-0.62, round(foot + 0.03, 3)], "max": [0.62, 2.95]}
    if shape == "gothic":
        special = [[-0.28, 2.4, 2.64], [0.28, 2.4, 2.64]]
    elif shape == "double":
        flower_x, candle_x = 0.56, 0.3
        special = [[-0.35, 2.5, 2.64], [0.35, 2.5, 2.64]]
        area["min"][0], area["max"][0] = -0.72, 0.72
    elif shape in ("cross", "obelisk"):
        flower_x = round(0.7 * s, 3)
        special = [[-0.52, round(foot + 0.2, 3), 2.64], [0.52, round(foot + 0.2, 3), 2.64]]
        area["min"][0], area["max"][0] = -0.72, 0.72
    return s, {"spawn": [0.0, 2.3, 2.62], "area": area, "size": 0.42,
               "flowerSpots": [[-flower_x, round(foot + 0.05, 3), 2.62], [flower_x, round(foot + 0.05, 3), 2.62],
                               [0.0, round(foot + 0.05, 3), 2.62]],
               "candleSpots": [[-candle_x, round(foot + 0.07, 3), 2.6], [candle_x, round(foot + 0.07, 3), 2.6]],
               "specialSpots": special}


def level_file(order, ramp, look, last_step, steps, sp_index, praise, rng):
    """One level file. order numbers the generated levels (the engraving and dirt seed follow it);
    ramp goes from 0 (the second level) to 1 (the last)."""
    shape, stone, backdrop = look
    # Leaves fall on the graves of the autumn churchyard; elsewhere moss or lichen grows.
    scraped = SCRAPED[2] if backdrop.endswith("autumn.png") else SCRAPED[order % 2]
    washed = WASHED[(order // 2) % len(WASHED)]
    seed = 1000 + order * 10
    layers = [
        {"name": scraped[0], "colour": scraped[1], "cover": round(0.5 + 0.3 * ramp, 2), "seed": seed + 1},
        {"name": GRIME[0], "colour": GRIME[1], "cover": 1.0, "seed": seed + 2, "film": True},
        {"name": washed[0], "colour": washed[1], "cover": round(0.4 + 0.3 * ramp, 2), "seed": seed + 3},
    ]
    scale, front = front_of(shape)
    decorations = {"steps": steps, "spIndex": sp_index}
    decorations.update(front)
    return {
        "lastStepIndex": last_step,
        "grave": {"textureSize": 1024, "position": [0.0, 1.6, 3.0], "scale": scale,
                  "viewDirection": [0.0, 0.25, -1.0], "layer": 8},
        "graveLook": {"shape": shape, "stone": stone, "engraving": order, "dirtSeed": 17 + order * 31,
                      "backdrop": backdrop},
        "layers": layers,
        "counters": COUNTERS,
        "brushRadii": [0.22, 0.26, 0.22],
        "progressTextStrings": rng.sample(praise, 4),
        "decorations": decorations,
    }


def normal_look(n):
    """Levels 2.. walk the 24 shape and stone pairs: the shape changes every level and each shape
    meets every stone once in the first 24 graves; the backdrop changes every level too."""
    k = n - 2
    return SHAPES[k % 6], STONES[(k // 6 + k % 6) % 4], BACKDROPS[k % 5]


def special_look(j):
    return SHAPES[(j + 3) % 6], STONES[(j + 1 + j // 6) % 4], BACKDROPS[(j + 2) % 5]


def compact(value, indent=0):
    """JSON with one entry a line and short number lists kept on one line, as the files were written."""
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(value, dict):
        items = [inner + json.dumps(k) + ": " + compact(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value) or all(
                isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in value):
            return "[" + ", ".join(compact(v) for v in value) + "]"
        return "[\n" + ",\n".join(inner + compact(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "content", "levels"))
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    files = {}
    for n in range(2, NORMAL_LEVELS + 1):
        order = n - 2
        steps = EARLY_STEPS if n <= 6 else LATER_STEPS[n % len(LATER_STEPS)]
        rng = random.Random(n)
        files["level%02d.json" % n] = level_file(order, order / (NORMAL_LEVELS - 2), normal_look(n),
                                                 LAST_STEP_INDEX.get(n, 1), steps, (n - 1) % SPECIAL_ITEMS,
                                                 PRAISE, rng)
    for j in range(SPECIAL_LEVELS):
        order = NORMAL_LEVELS - 1 + j
        # Special level j is offered after level 2j + 2: its dirt matches that level's.
        ramp = min(1.0, (2 * j) / (NORMAL_LEVELS - 2))
        rng = random.Random(100 + j)
        files["special%02d.json" % (j + 1)] = level_file(order, ramp, special_look(j), 1, SPECIAL_STEPS[j % 2],
                                                         (3 * j + 1) % SPECIAL_ITEMS, SPECIAL_PRAISE, rng)
    for name, doc in files.items():
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            f.write(compact(doc) + "\n")
    print("wrote %d level files to %s" % (len(files), os.path.normpath(out)))


if __name__ == "__main__":
    main()
