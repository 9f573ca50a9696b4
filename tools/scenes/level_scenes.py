#!/usr/bin/env python3
"""Writes the three levels of the asset pack.

    tools/scenes/level_scenes.py            (from the repository root)

Writes Kolt_Assets/Data_Assets/LevelOne.json, LevelTwo.json and LevelThree.json with their archetype files:
the cave (rock and moss tiles), Olvi with the lantern and the fuel gauge, the furniture, the enemies, the
level's music and cave sounds, and the pause menu of the front end (frontend_scenes.py). Run
`tools/scenes/level_scenes.py --print` to see each level's rock as text.

Each level is a cave to be crossed from left to right:
  One    teaches the moves: running and jumping, the lantern and its fuel, torches, flowers and
         checkpoints, webs, falling platforms and a first spider.
  Two    adds on-off platforms that the lantern's light opens (and dark bridges that it closes), moving
         platforms, wind that blows the lantern out, and worms.
  Three  is dark: without the lantern the shadow closes in; everything met before, then the shadow wall
         chases Olvi out of the cave into the closing animatic, which leads back to the main menu.

The files are written as the engine writes them (two-space indent, sorted keys), so a run without changes
leaves them byte for byte as they were.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import frontend_scenes as fe  # noqa: E402
import level_pieces as lp  # noqa: E402
from level_pieces import column_x as cx, top_of  # noqa: E402

DATA = fe.DATA
ROWS = 11  # map rows 0 (the top) to 10; the usual floor is row 7 (top at y = -192)
PIT_KILL_Y = -640.0  # kill zones fill the bottom of every pit
BOTTOM = -760.0


class Rock:
    """A map carved column by column: rock is added and taken away in column and row ranges."""

    def __init__(self, columns):
        self.cells = [["."] * columns for _ in range(ROWS)]
        self.columns = columns

    def fill(self, c0, c1, r0, r1, value="#"):
        for row in range(max(r0, 0), min(r1, ROWS - 1) + 1):
            for column in range(max(c0, 0), min(c1, self.columns - 1) + 1):
                self.cells[row][column] = value

    def floor(self, c0, c1, row):
        """Ground from `row` down to the bottom, air above it up to the ceiling (rows 0 and 1 stay)."""
        self.fill(c0, c1, 2, ROWS - 1, ".")
        self.fill(c0, c1, row, ROWS - 1)

    def ceiling(self, c0, c1, row):
        """Rock hanging from the top down to `row`."""
        self.fill(c0, c1, 0, row)

    def pit(self, c0, c1):
        self.fill(c0, c1, 2, ROWS - 1, ".")

    def wall(self, c0, c1):
        self.fill(c0, c1, 0, ROWS - 1)

    def rows(self):
        return ["".join(row) for row in self.cells]


class Builder:
    """A level under construction: its rock, its objects and what the player needs of them."""

    def __init__(self, name, columns, archetypes):
        self.name = name
        self.rock = Rock(columns)
        self.archetypes = archetypes
        self.level = None
        self.torch_count = 0

    def finish_rock(self):
        self.level = lp.Level(self.rock.rows(), self.archetypes)

    def ground(self, column):
        return self.level.ground(int(column))

    def add(self, archetype_name, name=None, x=0.0, y=0.0, **overrides):
        return self.level.add(archetype_name, name, x, y, **overrides)

    # Furniture placed on the floor of a column (a fractional column stands between two tiles).

    def torch(self, column):
        x, ground = cx(column), self.ground(column)
        flame = "TorchFlame%d" % self.torch_count
        self.torch_count += 1
        self.add("Torch", "Torch", x, ground + 110.0, TorchBehavior={"FlameName": flame})
        self.add("TorchFire", flame, x, ground + 250.0)

    def checkpoint(self, column, left_facing=False):
        x, ground = cx(column), self.ground(column)
        flower = {"FlowerBehavior": {"LeftFacing": True}} if left_facing else {}
        self.add("Flower", "Flower", x + 70.0, ground + 90.0, **flower)
        self.add("CheckpointStone", "Checkpoint", x, ground + 110.0)

    def web(self, column):
        self.add("Web", "Web", cx(column), self.ground(column) + 120.0)

    def spider(self, column):
        self.add("Spider", "Spider", cx(column), self.ground(column) + 80.0)

    def worm(self, column, timed=False, cooldown=3.0):
        # It strikes while Olvi is still out of its reach, so she can see it and run past as it sinks.
        behaviour = {"TimerBased": timed, "AttackCooldown": cooldown, "DistanceAttack": 560.0}
        self.add("Worm", "Worm", cx(column), self.ground(column) + 50.0, WormBehavior=behaviour)

    def kill_zones(self):
        """A kill zone at the bottom of every pit: runs of columns without any floor."""
        column = 0
        while column < self.rock.columns:
            if self.level.surface(column) is None:
                start = column
                while column < self.rock.columns and self.level.surface(column) is None:
                    column += 1
                left, right = cx(start) - 64.0, cx(column - 1) + 64.0
                self.add("KillZone", "Respawn", (left + right) / 2.0, PIT_KILL_Y,
                         Rectangle={"Width": right - left + 128.0})
            else:
                column += 1

    def platform_y(self, column_of_floor, height=64.0):
        """The centre of a platform collider of that height whose top is level with the floor of that
        column (one lower would take Olvi into the rock as she steps off it)."""
        return self.ground(column_of_floor) - height / 2.0

    def camera(self, start_column):
        """The level's camera: starting on Olvi, its borders around the rock."""
        start_x, start_y = cx(start_column), self.ground(start_column) + 99.0
        camera = {"Border": {"Bottom": BOTTOM, "Left": -64.0, "Right": cx(self.rock.columns - 1) + 64.0,
                             "Top": top_of(0)},
                  "Height": 1080.0, "MaxShake": 60.0, "Position": {"X": start_x, "Y": start_y}, "ShakeDrain": 0.05,
                  "Smoothfactor": 0.5, "Speed": 100.0, "Zoom": {"Max": 10000.0, "Min": 200.0}}
        return camera


def common_objects(builder, start_column, shadow=None, flame=None):
    """What every level holds besides its furniture: backdrops, Olvi, the lantern, the HUD, the shadow."""
    b = builder
    width = lp.column_x(b.rock.columns)
    # Copies every 2800 units, overlapping, cover the whole cave whatever the parallax leaves uncovered.
    for i in range(int(width / 2800.0) + 2):
        b.add("Backdrop", "Backdrop", 2800.0 * i, 0.0, SpriteSheet={"Flip": {"X": i % 2 == 1, "Y": False}})
    for entry in b.level.tile_maps():
        b.level.objects.append(entry)
    x, y = cx(start_column), b.ground(start_column) + 99.0
    b.add("LevelStart", "LevelStart", 0.0, 0.0)
    b.add("Player", "Olvi", x, y)
    b.add("Lantern", "Flame", **({"FlameBehavior": flame} if flame else {}))
    b.add("FuelGauge", "FuelGauge", -620.0, 470.0)
    b.add("FuelBarBottom", "FuelBarBottom")
    b.add("FuelBarTop", "FuelBarTop")
    b.add("CameraMark", "Camera", x, y)
    b.add("Shadow", "Shadow", **({"ShadowBehavior": shadow} if shadow else {}))
    b.add("CaveMotes", "CaveMotes")


def finish(builder, start_column, light_levels, next_scene, exit_column):
    b = builder
    b.kill_zones()
    ground = b.ground(exit_column)
    exit_entry = b.add("LevelExit", "LevelExit", cx(exit_column), ground + 200.0)
    if next_scene:
        exit_entry["ActionLogic"] = [fe.logic(fe.cause("Collision", do_once=True, Name="Olvi", Tag="", OncePer=False),
                                              fe.effect("ChangeLevel", Level=next_scene))]
    # Drawn last, over everything of the level.
    b.add("FadeBox", "FadeBox")
    return {"Camera": b.camera(start_column), "LightLevels": light_levels, "Scene": b.level.objects}


def light_levels(ambient):
    return {"Ambient": ambient, "Bloom": True, "BloomCuttoff": 1.2, "BlurPasses": 2, "Downsampling": 4.0,
            "Exposure": 1.0, "Gamma": 1.3}


def tip(b, key, label, column, height=330.0):
    """A key tip and its label on the wall above the floor of a column."""
    x, ground = cx(column), b.ground(column)
    b.add(key, key, x, ground + height)
    b.add(label, label, x, ground + height - 95.0)


# ---------------------------------------------------------------------------------------------------
# Level One: the moves.

def level_one(archetypes):
    b = Builder("Game_LevelOne", 152, archetypes)
    r = b.rock
    r.floor(0, 151, 7)
    r.ceiling(0, 151, 1)
    r.wall(0, 1)
    r.ceiling(8, 10, 2)
    # The first step up and the first gap.
    r.floor(16, 23, 6)
    r.pit(24, 25)
    r.floor(26, 33, 6)
    r.ceiling(30, 31, 2)
    # Down to the first flower, then the low tunnel with the first web.
    r.ceiling(41, 46, 4)
    # The crystal cave: high and lit by glowing growths.
    r.fill(47, 58, 1, 1, ".")
    r.ceiling(53, 54, 2)
    r.ceiling(58, 60, 3)
    # The falling platforms over the wide pit.
    r.pit(64, 73)
    # The ledge before the spider's hall, the hall, and the gap that stops the spider.
    r.floor(78, 82, 6)
    r.ceiling(88, 92, 2)
    r.pit(98, 99)
    # The climb: two steps up, a gap between ledges, down again.
    r.floor(106, 109, 6)
    r.floor(110, 113, 5)
    r.pit(114, 115)
    r.floor(116, 120, 5)
    r.floor(121, 123, 6)
    # The second crumbling crossing, and the way out.
    r.pit(129, 138)
    r.ceiling(140, 143, 3)
    r.wall(150, 151)
    b.finish_rock()

    lantern = {"DrainRate": 1.5}
    common_objects(b, 4, flame=lantern)
    tip(b, "TipRun", "LabelRun", 7)
    tip(b, "TipJump", "LabelJump", 14)
    b.torch(29)
    tip(b, "TipSwing", "LabelSwing", 27)
    b.checkpoint(36)
    b.web(44)
    for column, kind in [(48, "GlowBlue"), (50.5, "GlowBlue"), (52, "GlowAmber"), (55.5, "GlowBlue"),
                         (57, "GlowAmber")]:
        b.add(kind, kind, cx(column), b.ground(int(column)) + 420.0 + 60.0 * (int(column * 2) % 3))
    tip(b, "TipLantern", "LabelLantern", 50)
    b.web(59)
    b.checkpoint(62)
    for i, column in enumerate([65.5, 68.5, 71.5]):
        b.add("FallingPlatform", "FallingPlatform", cx(column), b.platform_y(63))
    b.torch(76)
    b.checkpoint(80)
    b.spider(85)
    b.add("DustFall", "DustFall", cx(90), top_of(3))
    b.add("DustFall", "DustFall", cx(33), top_of(2))
    b.add("DrumsMark", "DrumsMark", cx(84), b.ground(84))
    b.checkpoint(103)
    b.add("GlowBlue", "GlowBlue", cx(115), top_of(2) - 60.0)
    b.torch(125)
    b.checkpoint(127)
    for column in [130.5, 133.5, 136.5]:
        b.add("FallingPlatform", "FallingPlatform", cx(column), b.platform_y(128))
    b.web(142)
    return b, finish(b, 4, light_levels(0.1), "Game_LevelTwo", 147)


# ---------------------------------------------------------------------------------------------------
# Level Two: the lantern's light opens the way; platforms that move, wind and worms.

def on_off_bridge(b, first_column, count):
    """Stepping stones of light over a pit of 4 count + 1 columns from `first_column`: on-off platforms of
    three tiles a tile apart, their tops just below the floor before the pit."""
    y = b.platform_y(first_column - 1)
    for i in range(count):
        b.add("OnOffPlatform", "OnOffLight", cx(first_column + 2 + 4 * i), y)


def level_two(archetypes):
    b = Builder("Game_LevelTwo", 134, archetypes)
    r = b.rock
    r.floor(0, 133, 7)
    r.ceiling(0, 133, 1)
    r.wall(0, 1)
    r.ceiling(6, 8, 2)
    # The first light bridge.
    r.pit(16, 24)
    r.ceiling(26, 29, 3)
    # The worm's hollow, a step up beyond it.
    r.floor(40, 43, 6)
    # The moving platform over the chasm.
    r.pit(48, 59)
    r.ceiling(52, 55, 2)
    # The windy passage, then the second light bridge.
    r.ceiling(64, 71, 4)
    r.pit(75, 83)
    # The timed worm and the way out.
    r.ceiling(94, 96, 3)
    # The lift up to the high ledge, the drop and the third light bridge.
    r.pit(99, 100)
    r.floor(101, 110, 4)
    r.pit(116, 124)
    r.wall(132, 133)
    b.finish_rock()

    common_objects(b, 4)
    b.torch(10)
    b.checkpoint(13)
    tip(b, "TipLantern", "LabelLantern", 12, height=360.0)
    on_off_bridge(b, 16, 2)
    b.add("GlowBlue", "GlowBlue", cx(27.5), b.ground(27) + 260.0)
    b.checkpoint(30)
    b.add("DrumsMark", "DrumsMark", cx(33), b.ground(33))
    b.worm(35)
    b.checkpoint(45)
    moving_y = b.platform_y(47, height=40.0)
    # It comes within a few units of either edge of the chasm, so Olvi can walk on and off.
    near, far = cx(48) - 64.0 + 136.0, cx(59) + 64.0 - 136.0
    b.add("MovingPlatform", "MovingPlatform", near, moving_y,
          MovingPlatformBehavior={"Enabled": True, "Loop": False, "Speed": 220.0,
                                  "Destinations": [{"X": near, "Y": moving_y}, {"X": far, "Y": moving_y}]})
    b.add("GlowAmber", "GlowAmber", cx(53.5), top_of(3) - 40.0)
    b.checkpoint(62)
    b.add("WindZone", "Wind", cx(67.5), b.ground(67) + 160.0)
    b.add("FuelSpring", "FuelSpring", cx(72), b.ground(72) + 60.0)
    on_off_bridge(b, 75, 2)
    b.checkpoint(86)
    b.worm(91, timed=True, cooldown=2.5)
    b.add("DustFall", "DustFall", cx(95), top_of(4))
    # The lift rides in its shaft beside the ledge's wall, from below the floor to above the ledge: Olvi
    # jumps onto it as it rises past the floor and off it onto the ledge at the top.
    lift_x = cx(99) + 64.0
    low, high = b.ground(98) - 180.0, b.ground(101) + 40.0
    b.add("MovingPlatform", "Lift", lift_x, low,
          MovingPlatformBehavior={"Enabled": True, "Loop": False, "Speed": 180.0,
                                  "Destinations": [{"X": lift_x, "Y": low}, {"X": lift_x, "Y": high}]})
    b.add("GlowBlue", "GlowBlue", cx(106), b.ground(106) + 300.0)
    b.checkpoint(113)
    on_off_bridge(b, 116, 2)
    b.add("GlowAmber", "GlowAmber", cx(120), top_of(3))
    return b, finish(b, 4, light_levels(0.08), "Game_LevelThree", 129)


# ---------------------------------------------------------------------------------------------------
# Level Three: the dark. The shadow closes in without the lantern; the shadow wall chases Olvi out.

def level_three(archetypes):
    b = Builder("Game_LevelThree", 160, archetypes)
    r = b.rock
    r.floor(0, 159, 7)
    r.ceiling(0, 159, 1)
    r.wall(0, 1)
    # The spider's run and the gap that stops it.
    r.floor(14, 16, 6)
    r.pit(27, 28)
    # The wind and the dark bridge.
    r.ceiling(35, 40, 4)
    r.pit(44, 52)
    # The crumbling crossing.
    r.pit(59, 68)
    # The web and the worm.
    r.ceiling(72, 75, 4)
    # The chase: gaps, a step, and out.
    r.pit(97, 98)
    r.floor(104, 110, 6)
    r.pit(116, 117)
    r.floor(122, 125, 6)
    r.floor(126, 129, 5)
    r.pit(130, 131)
    r.floor(132, 135, 5)
    r.floor(136, 138, 6)
    r.pit(142, 143)
    r.ceiling(146, 149, 3)
    r.wall(158, 159)
    b.finish_rock()

    shadow = {"AnimationSpeed": 3.0, "Distance": 600.0, "Enabled": True, "LightValue": 200.0, "Timer": 2.0,
              "VolumeAdjuster": 15.0}
    common_objects(b, 4, shadow=shadow)
    b.level.objects.append(lp.copy_of({"Archetype": "LevelStart", "Name": "DarkCave",
                                       "Transform": {"X": 0.0, "Y": 0.0},
                                       "ActionLogic": [fe.on_start(fe.effect(
                                           "AudioEventSetParameter", EventName="event:/Soundscapes/Cave_sounds",
                                           ParameterName="Depth", Value=1.0))]}))
    b.torch(8)
    b.add("GlowBlue", "GlowBlue", cx(15), b.ground(15) + 380.0)
    b.checkpoint(11)
    b.spider(19)
    b.checkpoint(31)
    b.add("WindZone", "Wind", cx(37.5), b.ground(37) + 160.0)
    on_off_bridge(b, 44, 2)
    b.torch(55)
    b.checkpoint(57)
    for column in [60.5, 63.5, 66.5]:
        b.add("FallingPlatform", "FallingPlatform", cx(column), b.platform_y(58))
    b.checkpoint(70)
    b.web(74)
    # No drums at this worm: the chase's own start them a little later, and a mark's fade would cut them.
    b.worm(82)
    b.add("FuelSpring", "FuelSpring", cx(87), b.ground(87) + 60.0)
    b.checkpoint(89)
    # The chase: passing the mark drops the slab behind Olvi and wakes the wall.
    chase_x = cx(92)
    b.add("Rockfall", "Rockfall", cx(86), top_of(1) + 192.0)
    wall = b.add("ShadowWall", "Shadow Wall", chase_x, -800.0,
                 SpriteSpine={"Enabled": False}, Rectangle={"Enabled": False},
                 ShadowWallBehavior={"Enabled": False})
    wake = fe.cause("DistanceEnter", do_once=True, Distance=760.0, Name="Olvi", FuelNeeded=False)
    wall["ActionLogic"] = [fe.logic(wake, fe.effect("SetComponent", Component="Behavior", Enable=True)),
                           fe.logic(wake, fe.effect("SetComponent", Component="Sprite", Enable=True)),
                           fe.logic(wake, fe.effect("SetComponent", Component="Collider", Enable=True)),
                           fe.logic(wake, fe.effect("SetTranslation", Name="Rockfall", X=cx(86),
                                                    Y=b.ground(86) + 192.0)),
                           fe.logic(wake, fe.effect("StopAudioEvent", EventName="event:/Music/level_music01",
                                                    Fade=True)),
                           fe.logic(wake, fe.effect("AudioEvent", EventName="event:/Music/Enemy_drums"))]
    b.add("GlowAmber", "GlowAmber", cx(107), b.ground(107) + 400.0)
    b.add("GlowBlue", "GlowBlue", cx(130.5), b.ground(129) + 260.0)
    b.add("DustFall", "DustFall", cx(147), top_of(4))
    document = finish(b, 4, light_levels(0.03), None, 154)
    for obj in b.level.objects:
        if obj.get("Name") == "LevelExit":
            # The way out only shines here: the front end's trigger beside it plays the closing animatic.
            obj["ActionLogic"] = []
    return b, document


# ---------------------------------------------------------------------------------------------------
# Files

def print_rock(builder):
    print(builder.name)
    for row in builder.rock.rows():
        print("  " + row)


def main():
    if not os.path.isdir(DATA):
        sys.exit("level_scenes.py: run it from the repository root")
    pause_arch, pause_scene = fe.pause_menu()
    closing_arch, closing_scene = fe.closing()
    archetypes = lp.shared_archetypes()
    for file_name, make in [("LevelOne", level_one), ("LevelTwo", level_two), ("LevelThree", level_three)]:
        builder, document = make(archetypes)
        if "--print" in sys.argv:
            print_rock(builder)
            continue
        own_arch, own_scene = pause_arch, pause_scene
        if file_name == "LevelThree":
            # The closing animatic's trigger stands at the way out.
            way_out = next(obj for obj in document["Scene"] if obj.get("Name") == "LevelExit")["Transform"]
            own_scene = own_scene + [dict(entry, Transform={"X": way_out["X"] - 40.0, "Y": way_out["Y"] - 101.0})
                                     if entry["Name"] == "EndAnimaticTrigger" else entry for entry in closing_scene]
            own_arch = own_arch + closing_arch
        document["Scene"] = document["Scene"] + own_scene
        fe.write(file_name + ".json", document)
        fe.write(file_name + "Arch.json", {"Archetypes": archetypes + own_arch})


if __name__ == "__main__":
    main()
