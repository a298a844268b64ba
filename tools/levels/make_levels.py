#!/usr/bin/env python3
"""Builds the shipped level set, data/levels/NN-name.tmj, from the designs below.

    python3 tools/levels/make_levels.py            # writes every level
    python3 tools/levels/make_levels.py --check    # fails when a file differs from its design

Coordinates are game units (one tile), y up, origin at the map's bottom-left corner. A runner
is 1.8 units tall and runs at 8 units/s; a jump rises 3.3 units and carries 13 units forward,
a second jump in the air adds as much again; a spring throws a runner 10 units up; water
slows it to a third; a slide (hill) sends it three times as fast.

Every track is a loop that passes the finish line once per lap, always in the same direction;
a marker just past the line turns back a runner coming the wrong way. A runner that misses a
jump never leaves the loop: it waits at the obstacle (a bot tries again every second) or is
brought back to it, so a race always ends. Bot jump points say where bots may jump; their
chance times the level's indexComplexity is the percent per try. The undersides of upper
floors stay flat or slope: a runner jumping below must find no corner to be pushed into.

Check the result with the simulator: maneken-sim --races 50 (README.md, "Check it with the
simulator").
"""

import argparse
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ next to the designs
from tiled import Level  # noqa: E402

FLOOR = 2.0  # top of the ground floor in every level

# ---- shared pieces ----------------------------------------------------------------------


def hurdle(lv, x, height=1.0, width=1.0, floor=FLOOR, right=True, chance=70, run_up=5.0):
    """A block across the floor with a bot jump point in front of it: a bot that does not
    jump stands against it and tries again a second later."""
    lv.ground(x, floor, x + width, floor + height, name="hurdle")
    if right:
        lv.botjump(x - run_up, floor - 0.1, x - 0.2, floor + 0.4, right=True, chance=chance, first=True)
    else:
        lv.botjump(x + width + 0.2, floor - 0.1, x + width + run_up, floor + 0.4, right=False,
                   chance=chance, first=True)


def double_block(lv, x, height=4.0, width=2.0, floor=FLOOR, right=True, chance=70, run_up=5.0):
    """A block too tall for one jump: a bot jumps on the ground marker and again on the air
    marker above it; one that falls short stands against the block and tries again."""
    lv.ground(x, floor, x + width, floor + height, name="tall block")
    if right:
        x0, x1 = x - run_up, x - 0.2
    else:
        x0, x1 = x + width + 0.2, x + width + run_up
    lv.botjump(x0, floor - 0.1, x1, floor + 0.4, right=right, chance=chance, first=True)
    lv.botjump(x0, floor + 2.2, x1, floor + 3.4, right=right, chance=chance, two=True, name="bot jump (air)")


def finish_line(lv, x, floor=FLOOR, ceiling=None):
    """The finish line across a floor that is run to the right, and just past it a marker up
    to the `ceiling` (the underside of what is above) that turns back a runner coming the
    wrong way (one that jumped off a wall or fell off a sling running left, say), even one
    still dropping from a jump: every crossing counts a lap, so only right-running ones may
    cross."""
    lv.finish(x, floor, floor + 4)
    lv.direction(x + 1.5, floor, x + 2.5, floor + 8 if ceiling is None else ceiling - 0.2, right=True,
                 name="wrong way guard")


def portal(lv, x, floor, exit_, exit_right):
    """A portal at the end of a floor run to the right, with a wall right behind it: a runner
    that jumps at the portal hits the wall and slides down into it."""
    lv.teleport_pair(entry=(x, floor), exit_=exit_, exit_right=exit_right)
    lv.wall(x + 0.5, floor, x + 2, floor + 8, name="wall behind the portal")
    # A runner that jumps off that wall lands running left: this sends it back to the portal
    # before it reaches an obstacle that has no bot jump point on that side.
    lv.direction(x - 6, floor, x - 5, floor + 5, right=True, name="wrong way guard (portal)")


# Decoration styles with their natural size (width, height), and the ones each theme uses.
STYLE_SIZES = {
    "tree": (2.4, 3.4), "pine": (2.0, 3.4), "bush": (1.6, 1.0), "rock": (1.2, 0.8),
    "flower": (0.5, 0.7), "cactus": (1.0, 1.8), "mushroom": (0.8, 0.9), "lollipop": (0.9, 2.0),
    "fence": (2.4, 0.9), "sign": (1.0, 1.4), "grass": (1.0, 0.4), "palm": (2.2, 3.6),
}
THEME_STYLES = {
    "meadow": ("tree", "bush", "flower", "fence", "rock"),
    "desert": ("cactus", "rock", "sign", "cactus"),
    "snow": ("pine", "rock", "pine", "bush"),
    "night": ("mushroom", "tree", "grass", "rock"),
    "candy": ("lollipop", "flower", "bush", "lollipop"),
    "autumn": ("tree", "mushroom", "fence", "bush", "rock"),
    "beach": ("palm", "rock", "flower", "palm", "grass"),
}


def scenery(lv, xs, floor=FLOOR):
    """Decorations standing on a floor at `xs`, in the styles of the level's theme."""
    styles = THEME_STYLES[lv.settings["theme"]]
    for i, x in enumerate(xs):
        style = styles[i % len(styles)]
        w, h = STYLE_SIZES[style]
        scale = 1.0 + 0.15 * (i % 3)
        lv.decoration(x - w * scale / 2, floor, x + w * scale / 2, floor + h * scale, style=style)


# ---- the levels ---------------------------------------------------------------------------


def level_01():
    """Jumping: a straight run over low hurdles; a portal at the end brings the runners back
    to the start side."""
    lv = Level("First Steps", 104, 14, laps=3, theme="meadow")
    lv.ground(0, 0, 104, FLOOR, name="floor")
    portal(lv, 100, FLOOR, (3.5, FLOOR + 1.6), exit_right=True)
    finish_line(lv, 7)
    lv.start(11, FLOOR)
    # Sure jump points: the level's low bot factor alone makes the bots miss.
    for x in (30, 50, 68, 84):
        hurdle(lv, x, chance=100)
    lv.training(14, FLOOR + 3, 24, FLOOR + 6, text="Tap to jump over the hurdles")
    scenery(lv, (20, 40, 60, 76, 94))
    return lv


def level_02():
    """Direction markers and the double jump: a portal lifts the runners to an upper floor
    that runs back; at its end they drop and a marker turns them round. A tall block on the
    upper floor takes a second jump in the air."""
    lv = Level("Up and Over", 72, 22, laps=3, theme="meadow")
    top = 10.0
    lv.ground(0, 0, 72, FLOOR, name="floor")
    lv.ground(12, top - 1, 68, top, name="upper floor")
    lv.wall(0, FLOOR, 1, 20, name="back wall")
    lv.direction(3, FLOOR, 4, 8, right=True)
    portal(lv, 69.5, FLOOR, (65, top + 1.6), exit_right=False)
    finish_line(lv, 16, ceiling=top - 1)
    lv.start(20, FLOOR)
    for x in (34, 52):
        hurdle(lv, x)
    hurdle(lv, 52, floor=top, right=False)
    double_block(lv, 34, floor=top, right=False)
    scenery(lv, (8, 28, 44, 60))
    return lv


def chimney(lv, x_wall, floor=FLOOR, top=None):
    """A wall a few units past the end of an upper floor: a runner drops beside it, slides
    down and turns round as it lands. Should one reach the bottom without touching the wall,
    it jumps there and slides down again."""
    lv.wall(x_wall - 1, floor, x_wall, (top or floor) + 10, name="chimney wall")
    lv.botjump(x_wall, floor - 0.1, x_wall + 0.6, floor + 0.4, right=False, chance=100, first=True, wall=True,
               name="bot jump (chimney bottom)")
    if top is not None:
        # A runner that jumps off the wall lands on the upper floor running right: this sends
        # it back the right way, even one that a double jump carried far along the floor.
        lv.direction(x_wall + 6.5, top, x_wall + 12, top + 3, right=False, name="wrong way guard (upper floor)")


def wall_climb(lv, x_wall, top, floor=FLOOR, chance=60, wall_top=None, slab=1.0):
    """The far end of a floor: a wall to jump up and jump off, back onto a ledge 4 units up
    that ends 4.5 units short of it; from the ledge a jump leads up onto the upper floor
    (`top`). A runner that slides all the way down turns round on landing; the marker sends
    it back to the wall for another try."""
    ledge = floor + 4
    lv.wall(x_wall, floor, x_wall + 2, wall_top or top + 12, name="climbing wall")
    lv.ground(x_wall - 12, ledge - 1, x_wall - 4.5, ledge, name="ledge")
    # The step from the ledge up to the upper floor (a slab `slab` thick), sloping away below
    # so that a runner jumping underneath cannot be held in the corner.
    under = top - slab
    lv.polygon("Track", "ground", "step", [(x_wall - 12, ledge - 1), (x_wall - 12, under),
                                           (x_wall - 12 - (under - ledge + 1), under)])
    lv.botjump(x_wall - 4, floor - 0.1, x_wall - 0.2, floor + 0.4, right=True, chance=chance, first=True,
               name="bot jump (to the wall)")
    lv.botjump(x_wall - 0.6, floor + 2.5, x_wall, top + 2, right=True, chance=chance, first=True, wall=True,
               name="bot jump (off the wall)")
    lv.direction(x_wall - 11, floor, x_wall - 10, ledge - 1.2, right=True, name="back to the wall")
    # The step from the ledge up to the upper floor.
    lv.botjump(x_wall - 11.8, ledge - 0.1, x_wall - 7, ledge + 0.4, right=False, chance=70, first=True,
               name="bot jump (up the step)")
    return x_wall - 12  # where the upper floor has to end


def level_03():
    """Walls: at the right end the runners jump up a wall and off it onto a ledge; at the left
    end they drop beside a wall, slide down and turn round."""
    lv = Level("Wall Jump", 66, 24, laps=3, theme="desert")
    top = FLOOR + 6.5
    lv.ground(0, 0, 66, FLOOR, name="floor")
    upper_end = wall_climb(lv, 60, top)
    lv.ground(11, top - 1, upper_end, top, name="upper floor")
    chimney(lv, 6, top=top)
    finish_line(lv, 14, ceiling=top - 1)
    lv.start(18, FLOOR)
    hurdle(lv, 26)
    hurdle(lv, 38, run_up=4)
    hurdle(lv, 36, floor=top, right=False)
    double_block(lv, 20, floor=top, right=False, run_up=4)
    lv.training(50, FLOOR + 0.5, 58, FLOOR + 3.5, text="At the wall: tap to jump, tap again to jump off it")
    scenery(lv, (24, 34, 44))
    return lv


def spring_turn(lv, x, top, right, floor=FLOOR):
    """A spring at a floor's end with a marker in the air above: the runner is thrown up,
    turned round in flight and lands on the upper floor, whose end is 3 units back."""
    lv.spring(x - 1, floor, x + 1, floor + 0.3)
    if right:
        lv.direction(x - 6, floor + 5, x - 5, top + 8, right=True, name="turn right (in the air)")
    else:
        lv.direction(x + 5, floor + 5, x + 6, top + 8, right=False, name="turn left (in the air)")


def spring_vault(lv, x, top, right, height=5.0, floor_top=None):
    """A spring in front of a wall of ground too tall to jump. The spring reaches to the wall's
    foot: a runner that jumps over its front edge lands on it all the same instead of standing
    at the wall."""
    f = floor_top
    if right:
        lv.spring(x - 7, f, x, f + 0.3)
    else:
        lv.spring(x + 2, f, x + 9, f + 0.3)
    lv.ground(x, f, x + 2, f + height, name="tall wall")


def level_04():
    """Springs: a spring at the right end throws the runners up to the upper floor, and one
    on the upper floor vaults them over a wall too tall to jump."""
    lv = Level("Springs", 80, 28, laps=3, theme="desert")
    top = FLOOR + 7
    lv.ground(0, 0, 80, FLOOR, name="floor")
    lv.ground(11, top - 1, 64, top, name="upper floor")
    lv.wall(78, FLOOR, 80, 26, name="back wall")
    chimney(lv, 6, top=top)
    spring_turn(lv, 68, top, right=False)
    spring_vault(lv, 34, top, right=False, floor_top=top)
    finish_line(lv, 14, ceiling=top - 1)
    lv.start(18, FLOOR)
    # Sure jump points, as on the first level: the level's low bot factor alone makes the bots
    # miss, and never long enough to hold one.
    hurdle(lv, 30, chance=100)
    hurdle(lv, 46, chance=100)
    hurdle(lv, 54, floor=top, right=False, chance=100)
    double_block(lv, 20, floor=top, right=False)
    scenery(lv, (24, 40, 58))
    return lv


def pool(lv, x0, x1, floor=FLOOR, depth=1.0, right=True, jump_chance=50, out_chance=60, bottom=None):
    """A pool let into a floor: the floor is cut from x0 to x1 and a basin one unit deep holds
    the water, its underside flush with the floor's (`bottom`), so that nothing hangs below
    an upper floor for a runner to get wedged against. Bots jump it from the bot jump point
    in front; one that walks in wades at a third of the speed and jumps out at the far edge."""
    lv.ground(x0, floor - depth - 0.5 if bottom is None else bottom, x1, floor - depth, name="pool floor")
    lv.water(x0, floor - depth, x1, floor)
    if right:
        lv.botjump(x0 - 5, floor - 0.1, x0 - 0.3, floor + 0.4, right=True, chance=jump_chance, first=True,
                   name="bot jump (over the pool)")
        lv.botjump(x1 - 2.5, floor - depth - 0.1, x1 - 0.2, floor - depth + 0.4, right=True, chance=out_chance,
                   first=True, name="bot jump (out of the pool)")
    else:
        lv.botjump(x1 + 0.3, floor - 0.1, x1 + 5, floor + 0.4, right=False, chance=jump_chance, first=True,
                   name="bot jump (over the pool)")
        lv.botjump(x0 + 0.2, floor - depth - 0.1, x0 + 2.5, floor - depth + 0.4, right=False, chance=out_chance,
                   first=True, name="bot jump (out of the pool)")


def floor_with_pools(lv, x0, x1, y0, y1, pools, name="floor", **pool_args):
    """Ground from y0 to y1 between x0 and x1 with `pools` let into it."""
    x = x0
    for a, b in sorted(pools):
        lv.ground(x, y0, a, y1, name=name)
        x = b
    lv.ground(x, y0, x1, y1, name=name)
    for a, b in pools:
        pool(lv, a, b, floor=y1, bottom=y0, **pool_args)


def level_05():
    """Water: pools on both floors. Jumped, a pool costs nothing; waded, it costs seconds and
    a jump out at the far edge."""
    lv = Level("Splash", 74, 28, laps=3, theme="snow")
    top = FLOOR + 7
    lower_pools = [(22, 28), (48, 54)]
    upper_pools = [(38, 44)]
    floor_with_pools(lv, 0, 74, 0, FLOOR, lower_pools)
    floor_with_pools(lv, 11, 62, top - 2, top, upper_pools, name="upper floor", right=False)
    lv.wall(72, FLOOR, 74, 26, name="back wall")
    chimney(lv, 6, top=top)
    spring_turn(lv, 66, top, right=False)
    finish_line(lv, 14, ceiling=top - 2)
    lv.start(16, FLOOR)
    hurdle(lv, 36)
    double_block(lv, 20, floor=top, right=False)
    scenery(lv, (32, 46, 60))
    return lv


def level_06():
    """Slides (hills): the upper floor ends above a slide that sends the runners back down to
    the left at three times their speed; a ramp on the lower floor throws them over a pit."""
    lv = Level("Slides", 86, 28, laps=3, theme="snow")
    top = FLOOR + 8
    lv.ground(0, 0, 86, FLOOR, name="floor")
    lv.ground(16, top - 1, 66, top, name="upper floor")
    lv.wall(84, FLOOR, 86, 26, name="back wall")
    lv.wall(0, FLOOR, 1, 26, name="back wall")
    # The slide under the upper floor's end: runners landing on it go left, fast.
    lv.hill([(56, FLOOR), (84, FLOOR), (84, FLOOR + 7)], right=False, name="slide")
    # At the left end a spring throws them up and a marker in the air turns them right.
    lv.spring(11, FLOOR, 13, FLOOR + 0.3)
    lv.direction(6, FLOOR + 5, 7, top + 8, right=True, name="turn right (in the air)")
    finish_line(lv, 19, top)
    lv.start(23, top)
    hurdle(lv, 30, right=False)
    hurdle(lv, 30, floor=top)
    double_block(lv, 42, floor=top)
    hurdle(lv, 56, floor=top)
    scenery(lv, (20, 34, 52))
    return lv


def rope_turn(lv, x, top, floor=FLOOR):
    """A rope at a floor's right end that runners climb; at its top they let go and a marker
    in the air turns them left onto the upper floor, which ends 4 units back."""
    lv.rope(x, floor + 0.5, top + 2.5, up=True, name="rope (up)")
    lv.direction(x + 1.6, top, x + 2.6, top + 8, right=False, name="turn left (in the air)")


def rope_pit(lv, x0, x1, top, depth=3.5, chance=55, right=False, slab=1.0):
    """A gap from x0 to x1 in an upper floor (a slab `slab` thick), closed by a basin `depth`
    below: bots jump it; one that falls in climbs the rope at the far side and is thrown out
    onto the floor beyond. `right`: the floor is run to the right.

    The basin's sides slope back up to the slab's underside rather than drop straight: a
    runner jumping below would otherwise be pushed into the corner of side and slab and held
    there."""
    bottom = top - depth
    under = top - slab
    lv.ground(x0, bottom - 1, x1, bottom, name="pit floor")
    rise = under - (bottom - 1)
    lv.polygon("Track", "ground", "pit side", [(x0, bottom - 1), (x0, under), (x0 - rise, under)])
    lv.polygon("Track", "ground", "pit side", [(x1, bottom - 1), (x1 + rise, under), (x1, under)])
    if chance > 0:
        if right:
            lv.botjump(x0 - 3.5, top - 0.1, x0 - 0.3, top + 0.4, right=True, chance=chance, first=True,
                       name="bot jump (over the pit)")
        else:
            lv.botjump(x1 + 0.3, top - 0.1, x1 + 3.5, top + 0.4, right=False, chance=chance, first=True,
                       name="bot jump (over the pit)")
    # Far enough from the near edge that a runner falling in lands before it reaches the rope.
    assert x1 - x0 >= 9, "a rope pit needs 9 units"
    rope_x = x1 - 1.5 if right else x0 + 1.5
    lv.rope(rope_x, bottom + 0.5, top + 0.6, up=True, name="rope (out of the pit)")
    # Low in the pit, markers that send a runner to the rope from either side: one that got
    # past it to the far wall, or came off its top the wrong way and dropped back in.
    if right:
        lv.direction(x1 - 1, bottom, x1, bottom + 1.5, right=False, name="back to the rope")
        lv.direction(x0, bottom, x1 - 3, bottom + 1.5, right=True, name="on to the rope")
    else:
        lv.direction(x0, bottom, x0 + 1, bottom + 1.5, right=True, name="back to the rope")
        lv.direction(x0 + 3, bottom, x1, bottom + 1.5, right=False, name="on to the rope")


def level_07():
    """Ropes: a rope lifts the runners to the upper floor, a rope in a pit brings back those
    that fall in, and at the left end they drop down a rope that slides."""
    lv = Level("Ropes", 76, 26, laps=3, theme="night")
    top = FLOOR + 8
    lv.ground(0, 0, 76, FLOOR, name="floor")
    pits = [(26, 35), (45, 54)]
    upper_floor(lv, 12, 62, top, pits)
    for a, b in pits:
        rope_pit(lv, a, b, top)
    lv.wall(74, FLOOR, 76, 24, name="back wall")
    rope_turn(lv, 66, top)
    # The left end: off the floor onto a rope that slides down, then a marker turns them.
    lv.rope(8, FLOOR + 3, top + 1.5, up=False, name="rope (down)")
    lv.direction(3, FLOOR, 4, FLOOR + 3, right=True)
    lv.wall(0, FLOOR, 1, 24, name="back wall")
    finish_line(lv, 14, ceiling=top - 1)
    lv.start(18, FLOOR)
    # Sure jump points: the level's low bot factor alone makes the bots miss.
    hurdle(lv, 22, chance=100)
    hurdle(lv, 39, chance=100)
    hurdle(lv, 56, chance=100)
    hurdle(lv, 20, floor=top, right=False, chance=100)
    scenery(lv, (24, 40, 58))
    return lv


def upper_floor(lv, x0, x1, top, gaps, name="upper floor", slab=1.0):
    """An upper floor `slab` thick from x0 to x1 with the spans of `gaps` left open."""
    x = x0
    for a, b in sorted(gaps):
        lv.ground(x, top - slab, a, top, name=name)
        x = b
    lv.ground(x, top - slab, x1, top, name=name)


def level_08():
    """Horizontal stairs: bars at head height carry the runners over a pit and over a pool;
    bars higher up cross a wide pit, for those that jump to them."""
    lv = Level("Monkey Bars", 84, 28, laps=3, theme="night")
    top = FLOOR + 8
    low_pit, high_pit = (44, 53), (20, 30)
    lower_pools = [(40, 46)]
    floor_with_pools(lv, 0, 84, 0, FLOOR, lower_pools, jump_chance=0)
    upper_floor(lv, 12, 66, top, [low_pit, high_pit])
    lv.wall(82, FLOOR, 84, 26, name="back wall")
    chimney(lv, 6, top=top)
    spring_turn(lv, 70, top, right=False)
    # Bars at head height: every runner is caught and carried across.
    lv.stair(low_pit[0] - 0.8, top + 2.2, low_pit[1] + 0.8, top + 2.5, name="bars")
    rope_pit(lv, *low_pit, top, chance=0)
    lv.stair(lower_pools[0][0] - 0.8, FLOOR + 2.2, lower_pools[0][1] + 0.8, FLOOR + 2.5, name="bars")
    # Bars out of reach from the floor: jump up to them or fall into the pit.
    lv.stair(high_pit[0] - 0.5, top + 4.2, high_pit[1] + 1.5, top + 4.5, name="high bars")
    rope_pit(lv, *high_pit, top, chance=60)
    finish_line(lv, 14, ceiling=top - 1)
    lv.start(18, FLOOR)
    hurdle(lv, 32)
    hurdle(lv, 58)
    hurdle(lv, 58, floor=top, right=False)
    scenery(lv, (24, 52, 64))
    return lv


def level_09():
    """Slings: at the right end a sling carries the runners up and back to the upper floor,
    at the left end one carries them down and round to the lower floor; one over a wide pit
    can only be caught with a jump."""
    lv = Level("Zip Lines", 84, 28, laps=3, theme="candy")
    top = FLOOR + 8
    pit = (30, 42)
    lv.ground(0, 0, 84, FLOOR, name="floor")
    upper_floor(lv, 15, 60.5, top, [pit])
    rope_pit(lv, *pit, top, chance=0)
    lv.wall(80, FLOOR, 82, 26, name="back wall")
    lv.wall(0, FLOOR, 1, 26, name="back wall")
    # Up: caught at head height on the lower floor, let go above the upper floor's end.
    lv.sling((61, top + 2.4), (76, FLOOR + 2.2), right=False, name="sling up")
    # Down: runners drop off the upper floor onto it and ride it under the floor.
    lv.sling((6, top + 0.5), (26, FLOOR + 2.6), right=True, name="sling down")
    # Over the pit, a sling out of reach from the floor.
    lv.botjump(pit[1] + 0.3, top - 0.1, pit[1] + 3, top + 0.4, right=False, chance=60, first=True,
               name="bot jump (to the sling)")
    lv.sling((pit[0] - 1.5, top + 3.0), (pit[1] + 1.0, top + 4.2), right=False, name="sling over the pit")
    finish_line(lv, 30, ceiling=top - 4.5)
    lv.start(34, FLOOR)
    hurdle(lv, 46)
    hurdle(lv, 56)
    hurdle(lv, 55, floor=top, right=False)
    hurdle(lv, 22, floor=top, right=False)
    scenery(lv, (40, 66))
    return lv


def swing_pit(lv, x0, x1, top, chance=70, amplitude=35.0, period=2.4, phase=0.0, length=5.5, right=False):
    """A pit from x0 to x1 in an upper floor with a swing hung above its near edge: a runner
    reaching the edge as the seat swings low is caught; bots let go when their feet pass the
    bot jump point at the far end of the swing, and fly to the far side. Those that miss the
    seat, or fall, climb out on the pit's rope. `right`: the floor is run to the right."""
    near = x0 if right else x1
    pivot = (near, top + 2.2 + length)
    lv.swing(pivot, (near, top + 2.2), amplitude=amplitude, period=period, phase=phase)
    a = math.radians(amplitude)
    fy = pivot[1] - length * math.cos(a) - 1.9
    if right:
        fx = near + length * math.sin(a)
        lv.botjump(fx - 1.6, fy - 0.5, fx + 0.3, fy + 0.6, right=True, chance=chance, name="bot jump (off the swing)")
    else:
        fx = near - length * math.sin(a)
        lv.botjump(fx - 0.3, fy - 0.5, fx + 1.6, fy + 0.6, right=False, chance=chance, name="bot jump (off the swing)")
    rope_pit(lv, x0, x1, top, chance=0, right=right)


def level_10():
    """Swings: a swing over a wide pit takes the runners across if they catch it and let go
    at the right moment; a pool and bars on the lower floor."""
    lv = Level("Swings", 86, 30, laps=3, theme="candy")
    top = FLOOR + 8
    pit = (28, 42)
    lower_pools = [(44, 50)]
    # Sure jump points where a bot that does not jump stands: the level's low bot factor makes
    # the bots miss, and never long enough to hold one.
    floor_with_pools(lv, 0, 86, 0, FLOOR, lower_pools, out_chance=100)
    upper_floor(lv, 12, 66, top, [pit])
    swing_pit(lv, *pit, top)
    lv.wall(84, FLOOR, 86, 28, name="back wall")
    chimney(lv, 6, top=top)
    spring_turn(lv, 70, top, right=False)
    finish_line(lv, 14, ceiling=top - 1)
    lv.start(18, FLOOR)
    hurdle(lv, 30, chance=100)
    hurdle(lv, 60, chance=100)
    hurdle(lv, 56, floor=top, right=False, chance=100)
    hurdle(lv, 20, floor=top, right=False, chance=100)
    scenery(lv, (24, 52, 64))
    return lv


def spring_up_at_wall(lv, floor, upper):
    """The left end of a floor against the back wall: a spring throws the runners up and a
    marker in the air turns them right onto the floor `upper`. The spring reaches back to the
    wall, so a runner that jumps over its front edge is thrown up all the same rather than held
    at the wall."""
    lv.spring(1.2, floor, 14, floor + 0.3)
    lv.direction(1, floor + 5, 7.5, upper + 8, right=True, name="turn right (in the air)")


def level_11():
    """Three floors: up a wall on the right, over a pit on high bars, a spring up to the top
    floor, bars over a pool up there, and a portal back to the start."""
    lv = Level("Castle", 58, 34, laps=3, theme="night")
    first = FLOOR + 6.5
    second = first + 7
    lower_pools = [(12, 18)]
    floor_with_pools(lv, 0, 58, 0, FLOOR, lower_pools, jump_chance=45)
    first_end = wall_climb(lv, 48, first, chance=55, wall_top=second - 2)
    pit = (20, 29)
    # Up to the back wall: a runner that jumps the spring cannot drop off onto the finish floor.
    upper_floor(lv, 1, first_end, first, [pit], name="first floor")
    lv.stair(pit[0] - 0.5, first + 4.2, pit[1] + 1.5, first + 4.5, name="high bars")
    rope_pit(lv, *pit, first, depth=2.5, chance=55)
    # The left end of the first floor: a spring up to the second.
    spring_up_at_wall(lv, first, second)
    second_pools = [(28, 34)]
    floor_with_pools(lv, 17, 54, second - 1.5, second, second_pools, name="second floor", jump_chance=0)
    lv.stair(second_pools[0][0] - 0.8, second + 2.2, second_pools[0][1] + 0.8, second + 2.5, name="bars")
    portal(lv, 52, second, (3.5, FLOOR + 1.6), exit_right=True)
    lv.wall(0, FLOOR, 1, 32, name="back wall")
    lv.wall(56, FLOOR, 58, 32, name="back wall")
    finish_line(lv, 7, ceiling=first - 1)
    lv.start(10, FLOOR)
    hurdle(lv, 23, floor=second)
    double_block(lv, 42, floor=second)
    scenery(lv, (26, 40))
    return lv


def level_12():
    """Everything at once: a swing and high bars on the upper floor, a slide down at its end,
    pools below, and a sling back up at the left end."""
    lv = Level("Grand Tour", 96, 30, laps=3, theme="meadow")
    top = FLOOR + 8
    swing, bars = (32, 46), (55, 64)
    lower_pools = [(38, 44)]
    floor_with_pools(lv, 0, 96, 0, FLOOR, lower_pools, right=False, jump_chance=0)
    upper_floor(lv, 20, 76, top, [swing, bars])
    swing_pit(lv, *swing, top, right=True, chance=75, period=2.2)
    lv.stair(bars[0] - 1.5, top + 4.2, bars[1] + 0.5, top + 4.5, name="high bars")
    rope_pit(lv, *bars, top, right=True, chance=60)
    lv.hill([(70, FLOOR), (94, FLOOR), (94, FLOOR + 7)], right=False, name="slide")
    lv.wall(94, FLOOR, 96, 28, name="back wall")
    lv.wall(0, FLOOR, 1, 28, name="back wall")
    lv.sling((6, FLOOR + 2.2), (20.5, top + 2.6), right=True, name="sling up")
    finish_line(lv, 23, top)
    lv.start(26, top)
    hurdle(lv, 72, floor=top)
    hurdle(lv, 24, right=False)
    hurdle(lv, 50, right=False)
    scenery(lv, (12, 30, 52))
    return lv


# ---- the second half: the elements in new combinations -----------------------------------


def loop(title, width, theme, top=FLOOR + 8, laps=3, max_laps_player=2, right_end="spring",
         lower_pools=(), upper_gaps=(), upper_slab=1.0, left_end="chimney", lower_pool_args=None):
    """The two-floor loop most levels are built on: the lower floor is run to the right from the
    start past the finish line, the right end lifts the runners to the upper floor (a spring,
    a rope or a sling), the upper floor is run back to the left, and the left end brings them
    down again (a chimney wall, or a sling under the upper floor). Returns the level, the
    upper floor's end and where the right end's turn stands."""
    lv = Level(title, width, 32, laps=laps, max_laps_player=max_laps_player, theme=theme)
    floor_with_pools(lv, 0, width, 0, FLOOR, list(lower_pools), **(lower_pool_args or {}))
    turn_x = width - 16
    upper_end = turn_x - 4
    upper_floor(lv, 12, upper_end, top, list(upper_gaps), slab=upper_slab)
    lv.wall(width - 2, FLOOR, width, top + 18, name="back wall")
    if right_end == "spring":
        spring_turn(lv, turn_x, top, right=False)
    elif right_end == "rope":
        rope_turn(lv, turn_x, top)
    if left_end == "chimney":
        chimney(lv, 6, top=top)
    finish_line(lv, 14, ceiling=top - upper_slab)
    lv.start(18, FLOOR)
    return lv, upper_end


def level_13():
    """Autumn: hurdles and pools on both floors, a spring up and a chimney down."""
    lv, _ = loop("Leaf Fall", 84, "autumn", lower_pools=[(30, 36)], upper_gaps=(), right_end="spring")
    hurdle(lv, 24, run_up=6)
    hurdle(lv, 46, run_up=6)
    hurdle(lv, 58, run_up=6)
    hurdle(lv, 50, floor=FLOOR + 8, right=False, run_up=6)
    hurdle(lv, 30, floor=FLOOR + 8, right=False, run_up=6)
    lv.training(20, FLOOR + 3, 28, FLOOR + 6, text="Tap as the hurdle comes near")
    scenery(lv, (8, 40, 54, 64))
    return lv


def level_14():
    """Autumn: a rope climbs to the upper floor, a pit with a rope out of it, a tall block."""
    top = FLOOR + 8
    lv, _ = loop("Orchard", 82, "autumn", right_end="rope", upper_gaps=[(40, 49)])
    rope_pit(lv, 40, 49, top, chance=60)
    hurdle(lv, 26, run_up=6)
    hurdle(lv, 44, run_up=6)
    hurdle(lv, 56, height=1.5, run_up=6)
    double_block(lv, 24, floor=top, right=False, run_up=6)
    scenery(lv, (8, 34, 54, 62))
    return lv


def level_15():
    """Autumn: a slide back down from the upper floor's end, springs and pools."""
    lv = Level("Harvest Slide", 92, 30, laps=3, theme="autumn")
    top = FLOOR + 8
    floor_with_pools(lv, 0, 92, 0, FLOOR, [(34, 40)], right=False)
    lv.ground(16, top - 1, 70, top, name="upper floor")
    lv.wall(90, FLOOR, 92, 28, name="back wall")
    lv.wall(0, FLOOR, 1, 28, name="back wall")
    lv.hill([(60, FLOOR), (90, FLOOR), (90, FLOOR + 7)], right=False, name="slide")
    lv.spring(11, FLOOR, 13, FLOOR + 0.3)
    lv.direction(6, FLOOR + 5, 7, top + 8, right=True, name="turn right (in the air)")
    finish_line(lv, 19, top)
    lv.start(23, top)
    hurdle(lv, 50, right=False)
    hurdle(lv, 28, right=False)
    hurdle(lv, 32, floor=top)
    double_block(lv, 46, floor=top)
    hurdle(lv, 60, floor=top)
    scenery(lv, (20, 44, 56))
    return lv


def level_16():
    """Autumn: a swing over a pit on the upper floor, bars over a pool below."""
    top = FLOOR + 8
    lv, _ = loop("Windmill", 88, "autumn", lower_pools=[(44, 50)], upper_gaps=[(30, 44)],
                 lower_pool_args={"jump_chance": 0})
    swing_pit(lv, 30, 44, top, chance=75)
    lv.stair(44 - 0.8, FLOOR + 2.2, 50 + 0.8, FLOOR + 2.5, name="bars")
    hurdle(lv, 28, run_up=6)
    hurdle(lv, 60, run_up=6)
    hurdle(lv, 56, floor=top, right=False, run_up=6)
    lv.training(38, FLOOR + 0.5, 50, FLOOR + 3.5, text="Bars and swings carry you; tap to let go")
    scenery(lv, (8, 24, 54, 66))
    return lv


def level_17():
    """Autumn: two pits with ropes and high bars over one of them, a tall block below."""
    top = FLOOR + 8
    lv, _ = loop("Rope Bridge", 88, "autumn", right_end="rope", upper_gaps=[(20, 30), (44, 53)])
    lv.stair(20 - 0.5, top + 4.2, 30 + 1.5, top + 4.5, name="high bars")
    rope_pit(lv, 20, 30, top, chance=60)
    rope_pit(lv, 44, 53, top, chance=60)
    hurdle(lv, 26, run_up=6)
    hurdle(lv, 36, height=1.5, run_up=6)
    hurdle(lv, 60, run_up=6)
    hurdle(lv, 60, floor=top, right=False, run_up=6)
    scenery(lv, (8, 34, 56, 66))
    return lv


def level_18():
    """Autumn: a sling up at the right end, a portal back to the start, bars over a pool."""
    lv = Level("Hay Loft", 80, 28, laps=3, theme="autumn")
    top = FLOOR + 8
    floor_with_pools(lv, 0, 80, 0, FLOOR, [(36, 42)], jump_chance=0)
    lv.stair(36 - 0.8, FLOOR + 2.2, 42 + 0.8, FLOOR + 2.5, name="bars")
    lv.ground(12, top - 1, 58, top, name="upper floor")
    lv.wall(78, FLOOR, 80, 26, name="back wall")
    lv.wall(0, FLOOR, 1, 26, name="back wall")
    lv.sling((59, top + 2.4), (74, FLOOR + 2.2), right=False, name="sling up")
    # The upper floor's left end: a portal back down to the start side.
    lv.teleport_pair(entry=(12.5, top), exit_=(3.5, FLOOR + 1.6), exit_right=True)
    lv.wall(10, top, 11.5, top + 8, name="wall behind the portal")
    finish_line(lv, 7, ceiling=top - 1)
    lv.start(11, FLOOR)
    hurdle(lv, 24, run_up=6)
    hurdle(lv, 52, run_up=6)
    hurdle(lv, 46, floor=top, right=False, run_up=6)
    double_block(lv, 26, floor=top, right=False, run_up=6)
    scenery(lv, (18, 30, 48))
    return lv


def level_19():
    """Beach: a slide, pools and a portal."""
    lv = Level("Sandy Bay", 96, 30, laps=3, theme="beach")
    top = FLOOR + 8
    floor_with_pools(lv, 0, 96, 0, FLOOR, [(30, 36), (50, 56)], right=False)
    floor_with_pools(lv, 16, 72, top - 2, top, [(40, 46)], name="upper floor")
    lv.wall(94, FLOOR, 96, 28, name="back wall")
    lv.wall(0, FLOOR, 1, 28, name="back wall")
    lv.hill([(64, FLOOR), (94, FLOOR), (94, FLOOR + 7)], right=False, name="slide")
    lv.spring(11, FLOOR, 13, FLOOR + 0.3)
    lv.direction(6, FLOOR + 5, 7, top + 8, right=True, name="turn right (in the air)")
    finish_line(lv, 19, top)
    lv.start(23, top)
    hurdle(lv, 24, right=False)
    hurdle(lv, 30, floor=top)
    double_block(lv, 56, floor=top)
    lv.training(24, top + 3, 34, top + 6, text="Jump the pools: wading is slow")
    scenery(lv, (20, 44, 60))
    return lv


def level_20():
    """Beach: tide pools on both floors, bars over one, tall blocks."""
    top = FLOOR + 8
    lv, _ = loop("Tide Pools", 90, "beach", lower_pools=[(24, 30), (48, 54)], upper_gaps=[(38, 47)],
                 right_end="spring")
    lv.stair(38 - 0.8, top + 2.2, 47 + 0.8, top + 2.5, name="bars")
    rope_pit(lv, 38, 47, top, chance=0)
    hurdle(lv, 40, run_up=6)
    hurdle(lv, 62, height=1.5, run_up=6)
    double_block(lv, 58, floor=top, right=False, run_up=6)
    hurdle(lv, 26, floor=top, right=False, run_up=6)
    scenery(lv, (8, 34, 44, 66))
    return lv


def level_21():
    """Beach: a swing over a pit and a sling over another, both caught with a jump."""
    top = FLOOR + 8
    pit = (44, 56)
    lv, _ = loop("Palm Swing", 92, "beach", upper_gaps=[(22, 36), pit], right_end="rope")
    swing_pit(lv, 22, 36, top, chance=75)
    rope_pit(lv, *pit, top, chance=0)
    lv.botjump(pit[1] + 0.3, top - 0.1, pit[1] + 3, top + 0.4, right=False, chance=60, first=True,
               name="bot jump (to the sling)")
    lv.sling((pit[0] - 1.5, top + 3.0), (pit[1] + 1.0, top + 4.2), right=False, name="sling over the pit")
    hurdle(lv, 28, run_up=6)
    hurdle(lv, 42, run_up=6)
    hurdle(lv, 64, height=1.5, run_up=6)
    scenery(lv, (8, 40, 60, 70))
    return lv


def level_22():
    """Beach: three floors, a wall to climb, a spring to the top and a portal home."""
    lv = Level("Lighthouse", 62, 36, laps=3, theme="beach")
    first = FLOOR + 6.5
    second = first + 7
    floor_with_pools(lv, 0, 62, 0, FLOOR, [(14, 20)], jump_chance=50)
    first_end = wall_climb(lv, 52, first, chance=60, wall_top=second - 2)
    upper_floor(lv, 1, first_end, first, [], name="first floor")
    spring_up_at_wall(lv, first, second)
    floor_with_pools(lv, 17, 58, second - 1.5, second, [(30, 36)], name="second floor", jump_chance=55)
    portal(lv, 56, second, (3.5, FLOOR + 1.6), exit_right=True)
    lv.wall(0, FLOOR, 1, 34, name="back wall")
    lv.wall(60, FLOOR, 62, 34, name="back wall")
    finish_line(lv, 7, ceiling=first - 1)
    lv.start(10, FLOOR)
    hurdle(lv, 28)
    hurdle(lv, 30, floor=first, right=False)
    hurdle(lv, 24, floor=second)
    double_block(lv, 44, floor=second)
    scenery(lv, (26, 40))
    return lv


def level_23():
    """Beach: a swing, a slide and ropes: the upper floor's pit swung over, then down the slide."""
    lv = Level("Coral Reef", 100, 30, laps=3, theme="beach")
    top = FLOOR + 8
    swing, pit = (30, 44), (52, 61)
    floor_with_pools(lv, 0, 100, 0, FLOOR, [(36, 42), (56, 62)], right=False)
    upper_floor(lv, 20, 78, top, [swing, pit])
    swing_pit(lv, *swing, top, right=True, chance=75, period=2.2)
    rope_pit(lv, *pit, top, right=True, chance=60)
    lv.hill([(72, FLOOR), (98, FLOOR), (98, FLOOR + 7)], right=False, name="slide")
    lv.wall(98, FLOOR, 100, 28, name="back wall")
    lv.wall(0, FLOOR, 1, 28, name="back wall")
    lv.sling((6, FLOOR + 2.2), (20.5, top + 2.6), right=True, name="sling up")
    finish_line(lv, 23, top)
    lv.start(26, top)
    hurdle(lv, 70, floor=top)
    hurdle(lv, 26, right=False)
    hurdle(lv, 48, right=False)
    scenery(lv, (12, 30, 50))
    return lv


def level_24():
    """Beach finale: walls, bars, a swing, a sling and pools in one loop."""
    # One long lap through the whole course, with no knock-out on the way: a slip costs a few
    # seconds, not the race at half-time.
    lv = Level("Grand Finale", 100, 36, laps=1, theme="beach")
    first = FLOOR + 6.5
    second = first + 8
    floor_with_pools(lv, 0, 100, 0, FLOOR, [(16, 22), (60, 66)], jump_chance=50)
    first_end = wall_climb(lv, 90, first, chance=60, wall_top=second - 2)
    swing, bars = (46, 60), (26, 35)
    upper_floor(lv, 1, first_end, first, [swing, bars], name="first floor")
    swing_pit(lv, *swing, first, chance=75)
    lv.stair(bars[0] - 0.5, first + 4.2, bars[1] + 1.5, first + 4.5, name="high bars")
    rope_pit(lv, *bars, first, depth=2.5, chance=60)
    spring_up_at_wall(lv, first, second)
    floor_with_pools(lv, 17, 92, second - 1.5, second, [(40, 46)], name="second floor", jump_chance=55)
    portal(lv, 90, second, (3.5, FLOOR + 1.6), exit_right=True)
    lv.wall(0, FLOOR, 1, 34, name="back wall")
    lv.wall(98, FLOOR, 100, 34, name="back wall")
    finish_line(lv, 7, ceiling=first - 1)
    lv.start(10, FLOOR)
    hurdle(lv, 40)
    hurdle(lv, 74)
    hurdle(lv, 70, floor=first, right=False)
    hurdle(lv, 28, floor=second)
    double_block(lv, 60, floor=second)
    hurdle(lv, 80, floor=second)
    scenery(lv, (30, 50, 84))
    return lv


LEVELS = [
    ("01-first-steps", level_01),
    ("02-up-and-over", level_02),
    ("03-wall-jump", level_03),
    ("04-springs", level_04),
    ("05-splash", level_05),
    ("06-slides", level_06),
    ("07-ropes", level_07),
    ("08-monkey-bars", level_08),
    ("09-zip-lines", level_09),
    ("10-swings", level_10),
    ("11-castle", level_11),
    ("12-grand-tour", level_12),
    ("13-leaf-fall", level_13),
    ("14-orchard", level_14),
    ("15-harvest-slide", level_15),
    ("16-windmill", level_16),
    ("17-rope-bridge", level_17),
    ("18-hay-loft", level_18),
    ("19-sandy-bay", level_19),
    ("20-tide-pools", level_20),
    ("21-palm-swing", level_21),
    ("22-lighthouse", level_22),
    ("23-coral-reef", level_23),
    ("24-grand-finale", level_24),
]


# Each level's bot factor (indexComplexity), set along the difficulty curve: the simulator's
# `casual` player wins about three races in four on the first level and falls gently to about
# three in ten on the last, never by much from one level to the next, while `good` wins nearly
# every race on the first level and about half on the last (docs/levels.md shows the measured
# curve). Levels differ in how much a missed jump costs a bot and a player, so the factors do
# not rise evenly.
DIFFICULTY = {
    "01-first-steps": 0.55, "02-up-and-over": 0.8, "03-wall-jump": 1.03, "04-springs": 0.4,
    "05-splash": 1.0, "06-slides": 0.75, "07-ropes": 0.45, "08-monkey-bars": 0.9,
    "09-zip-lines": 0.9, "10-swings": 0.45, "11-castle": 1.0, "12-grand-tour": 1.0,
    "13-leaf-fall": 0.62, "14-orchard": 0.87, "15-harvest-slide": 0.97, "16-windmill": 0.65,
    "17-rope-bridge": 0.75, "18-hay-loft": 1.0, "19-sandy-bay": 1.0, "20-tide-pools": 0.95,
    "21-palm-swing": 0.8, "22-lighthouse": 1.07, "23-coral-reef": 0.88, "24-grand-finale": 1.08,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "data", "levels"))
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    # Par times, derived from the simulator by par_times.py; a level without one has none.
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "par_times.json"), encoding="utf-8") as f:
        pars = json.load(f)
    stale = []
    for name, build in LEVELS:
        path = os.path.join(args.out, name + ".tmj")
        level = build()
        level.settings["indexComplexity"] = float(DIFFICULTY[name])
        if pars.get(name, 0) > 0:
            level.settings["par"] = float(pars[name])
        text = level.to_json()
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("differs from its design: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
