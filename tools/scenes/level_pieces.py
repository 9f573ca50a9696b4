"""The pieces the three levels are built from: the components of world objects, the archetypes every
level shares, and a level builder that lays tile rows and objects out on the 128-unit grid.

Used by level_scenes.py (which writes the files); the front end's helpers (frontend_scenes.py) supply the
plain records (transforms, colours, lights, frame sequences, triggers) and the pause menu.

Grid: a level is drawn as rows of text, row 0 at the top, one character a 128 by 128 tile ('#' rock,
anything else air). Tile (column c, map row i) is centred at (128 c, 640 - 128 i), so the top of a tile
of map row i lies at y = 704 - 128 i; the usual floor is map row 7, whose top is at y = -192.
"""

import copy

import frontend_scenes as fe

ART = "./Kolt_Assets/Art_Assets/"
MENU_ART = ART + "Menu/"
VFX = ART + "VFX/"
LIGHTS = ART + "LightTextures/"

TILE = 128.0
FIRST_ROW = -5  # the grid row of map row 0 (the engine's rows grow downwards, y = -128 row)


def column_x(column):
    """The x of a tile column's centre."""
    return TILE * column


def top_of(row):
    """The y of the top edge of a tile in map row `row`."""
    return 704.0 - TILE * row


# ---------------------------------------------------------------------------------------------------
# Components of world objects


def world_sheet(texture, precedence, rows=1, columns=1, frame=0, light=1.0, layer="Midground", parallax=0.0,
                tint=None, enabled=True):
    return {"Color": tint or fe.colour(), "Columns": columns, "Enabled": enabled, "Flip": {"X": False, "Y": False},
            "Frame": frame, "LayerPrecedence": precedence, "LayerType": layer, "Mesh": "Square",
            "ObjectLight": light, "Parallax": parallax, "Rows": rows, "Shader": "Texture", "Texture": texture}


def world_spine(name, precedence, scalar=1.0, light=1.0, layer="Midground"):
    """A skeleton of the art folder (name.json with name.txt), lit by the light map."""
    return {"Color": fe.colour(), "Enabled": True, "Flip": {"X": False, "Y": False}, "LayerPrecedence": precedence,
            "LayerType": layer, "MixTime": 0.1, "ObjectLight": light, "Parallax": 0.0, "Scalar": scalar,
            "Shader": "Texture", "SpineAtlas": ART + name + ".txt", "SpineJSON": ART + name + ".json"}


def rectangle(width, height, layer=2, enabled=True):
    return {"Enabled": enabled, "Height": height, "Layer": layer, "Width": width}


def body(kind):
    return {"Acceleration": {"X": 0.0, "Y": 0.0}, "Drag": 0.0, "Enabled": True, "Rotation": 0.0, "Type": kind,
            "Velocity": {"X": 0.0, "Y": 0.0}}


def burst(texture, precedence, behaviour, colour_range, size, speed, life, count=14, origin=None, columns=2, rows=2,
          loop=False, enabled=False, timer=0.05, layer="Midground", light=1.0, attached=False, alpha=(0.6, 0.85),
          interval=(0.2, 0.3)):
    """A particle emitter; a burst (`loop` false) emits `count` particles each time it is told to."""
    low, high = colour_range
    return {"Color": fe.colour(), "EmissionTimer": timer, "EmitterRate": count, "Enabled": enabled,
            "Flip": {"X": False, "Y": False}, "LayerPrecedence": precedence, "LayerType": layer, "ObjectLight": light,
            "Parallax": 0.0, "ParticleNumber": count, "Shader": "ParticleTexture",
            "Texture": dict({"Alpha": {"High": alpha[1], "Low": alpha[0]}, "Angle": {"High": 360.0, "Low": 0.0},
                             "Attached": attached, "Behavior": behaviour,
                             "Color": {"BHigh": high[2], "BLow": low[2], "GHigh": high[1], "GLow": low[1],
                                       "RHigh": high[0], "RLow": low[0]},
                             "Columns": columns, "Interval": {"High": interval[1], "Low": interval[0]},
                             "Life": {"High": life[1], "Low": life[0]}, "Loop": loop, "Mesh": "Square",
                             "MeshVertices": 16, "Random Flip": {"X": True, "Y": True}, "Rows": rows,
                             "Sequence": {"Array": [], "Loop": False, "Name": ""},
                             "Size": {"HeightHigh": size[1], "HeightLow": size[0], "WidthHigh": size[1],
                                      "WidthLow": size[0]},
                             "Speed": {"High": speed[1], "Low": speed[0]}, "StartFrame": 0, "Texture": texture,
                             "UniformSize": True}, **(origin or {}))}


def origin_line(x0, y0, x1, y1):
    return {"OriginLine": {"X": x0, "Y": y0, "EndX": x1, "EndY": y1}}


def origin_box(x, y, width, height):
    return {"OriginRectangle": {"Height": height, "Width": width, "X": x, "Y": y}}


def frames(name, loop, first, last, delay):
    """A sequence of consecutive sheet frames."""
    return (name, loop, [(frame, delay) for frame in range(first, last + 1)])


# The editor's categories ("EditorType") of each kind of piece: what its object list, picking and the level
# editor's palettes go by.
EDITOR_TYPES = {
    "Tiles": ["Static Platform"],
    "Platform": ["Nonstatic Platform"],
    "Player": ["Character"],
    "Enemy": ["Character"],
    "Furniture": ["Environmental"],
    "Room": ["Environmental"],
    "Decor": ["Lighting"],
    "HUD": ["Interface"],
    "Tips": ["Environmental"],
    "Backdrop": ["Background"],
    "Sound": ["Audio"],
}


def archetype(name, kind, tag="", override=False, **components):
    """An archetype filed under the editor's categories for its kind, with the layer of its sprite."""
    entry = fe.archetype(name, kind, tag, **components)
    types = list(EDITOR_TYPES[kind])
    sprite = components.get("SpriteSheet") or components.get("SpriteSpine") or {}
    if sprite.get("LayerType") in ("Foreground", "Midground", "Background") and sprite["LayerType"] not in types:
        types.append(sprite["LayerType"])
    entry["EditorType"] = [{"Type": t} for t in types]
    entry["Override"] = override
    return entry


# ---------------------------------------------------------------------------------------------------
# The archetypes every level shares. Objects that keep time on their own (platforms, wind, webs, the
# enemies that wait or strike on a rhythm) carry "Override", so they run whether or not the view holds
# them and the game plays the same in every window and without one.

def player():
    return archetype(
        "Player", "Player",
        Transform=fe.transform(),
        RigidBody=body("Dynamic"),
        Rectangle=rectangle(64.0, 198.0, layer=1),
        SpriteSpine=world_spine("Olvi", 5, scalar=1.6),
        AnimationSpine={"Enabled": True},
        Emitter=burst(ART + "VFX/Landing_Dust.png", 7, ["Left and Right", "Up", "Fade Out", "Spin"],
                      ((0.9, 0.8, 0.7), (1.0, 0.92, 0.85)), (30.0, 56.0), (50.0, 120.0), (0.4, 0.75),
                      origin=origin_line(-40.0, -92.0, 40.0, -92.0)),
        CamFollow={"Enabled": True, "Size": 1080.0, "Weight": 1.0},
        RespawnBehavior={"Enabled": True, "FallSpeed": 50.0, "Respawn": {"X": 0.0, "Y": 0.0}},
        # A jump of 1000 clears one tile (its top reaches about 170 above the take-off) and spans two.
        PlayerBehavior={"BurnKey": 70, "Enabled": True, "JumpKey": 32, "LeftKey": 65, "OnOffKey": 81,
                        "RightKey": 68, "jump": 1000.0, "speed": 500.0})


def lantern():
    return archetype(
        "Lantern", "Player", override=True,
        Transform=fe.transform(0.0, 0.0, 24.0, 36.0, parent="Olvi", bone="flame"),
        SpriteSheet=world_sheet(ART + "Lantern_Flame.png", 6, rows=4, columns=4, light=0.0),
        AnimationSequence=fe.sequences(*fe.FLAME_SEQUENCES),
        Light=fe.light(1300.0, 1.7, 1.05, 0.55),
        FlameBehavior={"BurnCost": 10.0, "DrainRate": 1.0, "Enabled": True, "LightRadius": 400.0, "MaxFuel": 100.0,
                       "RefuelPercent": 30.0, "RespawnPercent": 35.0, "TurnOnCost": 20.0})


def hud_sheet(texture, precedence):
    return fe.sheet(texture, precedence)


def fuel_gauge():
    gauge = archetype("FuelGauge", "HUD", override=True, Transform=fe.transform(-620.0, 470.0, 430.0, 36.0),
                      SpriteSheet=hud_sheet(ART + "Fuel_Frame.png", 1))
    top = archetype("FuelBarTop", "HUD", override=True,
                    Transform=fe.transform(0.0, 0.0, 400.0, 16.0, parent="FuelGauge"),
                    SpriteSheet=hud_sheet(ART + "Fuel_Bar_Top.png", 3))
    bottom = archetype("FuelBarBottom", "HUD", override=True,
                       Transform=fe.transform(0.0, 0.0, 400.0, 16.0, parent="FuelGauge"),
                       SpriteSheet=hud_sheet(ART + "Fuel_Bar_Bottom.png", 2),
                       Emitter=burst(VFX + "Embers.png", 4, ["Up", "Back and Forth", "Fade Out", "Spin"],
                                     ((1.0, 0.5, 0.15), (1.0, 0.8, 0.35)), (6.0, 14.0), (18.0, 40.0), (0.8, 1.4),
                                     count=24, origin=origin_box(0.0, 2.0, 360.0, 8.0), loop=True, enabled=True,
                                     timer=0.35, layer="HUD", light=0.0, attached=True, alpha=(0.6, 0.9),
                                     interval=(0.3, 0.6)))
    bottom["Emitter"]["EmitterRate"] = 2
    return [gauge, top, bottom]


def fade_box():
    return archetype("FadeBox", "HUD", override=True, Transform=fe.transform(0.0, 0.0, 2000.0, 1200.0),
                     SpriteShape=fe.shape(20, fe.colour(0.0, 0.0, 0.0, 0.0)))


def camera_mark():
    return archetype("CameraMark", "HUD", override=True, Transform=fe.transform())


def tiles(name, texture, tint, layer, precedence):
    return archetype(name, "Tiles", Transform=fe.transform(0.0, 0.0, TILE, TILE),
                     SpriteSheet=world_sheet(texture, precedence, rows=2, columns=2, tint=tint, layer=layer))


def backdrop():
    return archetype("Backdrop", "Backdrop", override=True, Transform=fe.transform(0.0, 0.0, 3200.0, 1800.0),
                     SpriteSheet=world_sheet(ART + "Cave_Backdrop.png", 0, layer="Background", parallax=0.35))


def torch():
    torch_body = archetype(
        "Torch", "Furniture", tag="Torch",
        Transform=fe.transform(),
        Rectangle=rectangle(120.0, 220.0),
        SpriteSpine=world_spine("Torch", 2),
        AnimationSpine={"Enabled": True},
        Emitter=burst(VFX + "Sparks.png", 7, ["Up", "Left and Right", "Fade Out", "Spin"],
                      ((1.0, 0.5, 0.2), (1.0, 0.75, 0.45)), (10.0, 22.0), (60.0, 160.0), (0.4, 0.9), count=12,
                      origin=origin_line(-30.0, 70.0, 30.0, 70.0)),
        TorchBehavior={"Enabled": True, "FlameName": "TorchFlame", "RefuelCooldown": 6.0})
    fire = archetype(
        "TorchFire", "Furniture", override=True,
        Transform=fe.transform(0.0, 0.0, 80.0, 160.0),
        SpriteSheet=world_sheet(VFX + "Torch_Flame.png", 3, rows=4, columns=4, light=0.0),
        AnimationSequence=fe.sequences(frames("Flicker", True, 4, 11, 1.0 / 12.0),
                                       frames("Alight", False, 0, 3, 1.0 / 12.0),
                                       frames("Extinguish", False, 12, 15, 0.1)),
        Light=fe.light(900.0, 1.7, 1.0, 0.5))
    return [torch_body, fire]


def flower():
    return archetype(
        "Flower", "Furniture",
        Transform=fe.transform(),
        Rectangle=rectangle(100.0, 180.0),
        SpriteSpine=world_spine("Flower", 2),
        AnimationSpine={"Enabled": True},
        Emitter=burst(VFX + "Embers.png", 7, ["Up", "Back and Forth", "Fade Out", "Spin"],
                      ((0.9, 0.35, 0.2), (1.0, 0.6, 0.4)), (8.0, 18.0), (40.0, 110.0), (0.6, 1.2),
                      origin=origin_line(-40.0, 30.0, 40.0, 30.0)),
        FlowerBehavior={"Enabled": True, "LeftFacing": False})


def checkpoint_stone():
    """What records the respawn point: touched once, it goes out (the flower beside it shows the place)."""
    return archetype("CheckpointStone", "Room", Transform=fe.transform(), Rectangle=rectangle(96.0, 220.0),
                     Light=fe.light(260.0, 0.45, 0.75, 1.1, texture="Core_Light.png"))


def kill_zone():
    return archetype("KillZone", "Room", Transform=fe.transform(), Rectangle=rectangle(384.0, 120.0))


def web():
    return archetype(
        "Web", "Furniture", override=True,
        Transform=fe.transform(0.0, 0.0, 240.0, 240.0),
        Rectangle=rectangle(200.0, 240.0),
        RigidBody=body("Static"),
        SpriteSheet=world_sheet(VFX + "Web_Burn.png", 2, rows=4, columns=4),
        AnimationSequence=fe.sequences(frames("Web", False, 0, 15, 0.0625)),
        WebBehavior={"BurnDistance": 220.0, "Enabled": True})


def wind_zone():
    return archetype(
        "WindZone", "Furniture", tag="Wind", override=True,
        Transform=fe.transform(0.0, 0.0, 800.0, 200.0),
        # Narrower than the picture: only within this box does a gust reach Olvi and put her lantern out.
        Rectangle=rectangle(200.0, 320.0, layer=1),
        SpriteSheet=world_sheet(VFX + "Wind_Gust.png", 4, rows=6, columns=2, light=0.6),
        AnimationSequence=fe.sequences(frames("Gust", False, 0, 11, 1.0 / 12.0)),
        WindBehavior={"Enabled": True, "WaitTimer": 3.0})


def moving_platform():
    return archetype(
        "MovingPlatform", "Platform", override=True,
        Transform=fe.transform(0.0, 0.0, 256.0, 64.0),
        Rectangle=rectangle(248.0, 40.0),
        RigidBody=body("Kinematic"),
        SpriteSheet=world_sheet(ART + "Moving_Platform.png", 2),
        MovingPlatformBehavior={"Destinations": [], "Enabled": True, "Loop": False, "Speed": 200.0})


def falling_platform():
    return archetype(
        "FallingPlatform", "Platform", override=True,
        Transform=fe.transform(),
        Rectangle=rectangle(256.0, 64.0),
        RigidBody=body("Static"),
        SpriteSpine=world_spine("FallingPlatform", 2),
        AnimationSpine={"Enabled": True},
        FallingPlatformBehavior={"Enabled": True, "IndicationTimer": 1.0, "RespawnTimer": 3.0})


def on_off_platform():
    return archetype(
        "OnOffPlatform", "Platform", tag="OnOff", override=True,
        Transform=fe.transform(),
        Rectangle=rectangle(384.0, 64.0, enabled=False),
        RigidBody=body("Static"),
        SpriteSpine=world_spine("OnOffPlatform", 2),
        AnimationSpine={"Enabled": True},
        OnOffPlatformBehavior={"Enabled": True, "On": True})


def spider():
    return archetype(
        "Spider", "Enemy", tag="Spider", override=True,
        Transform=fe.transform(),
        RigidBody=body("Dynamic"),
        Rectangle=rectangle(240.0, 160.0, layer=1),
        SpriteSpine=world_spine("Spider", 4),
        AnimationSpine={"Enabled": True},
        SpiderBehavior={"DangerZone": 190.0, "DistanceToAttack": 210.0, "DistanceToChase": 560.0, "Enabled": True,
                        "Speed": 320.0, "WaitTimer": 3.0})


def dirt(name, texture, width, delay):
    return archetype(
        name, "Enemy",
        Transform=fe.transform(0.0, 0.0, width, 512.0),
        Rectangle=rectangle(width, 340.0, layer=3, enabled=False),
        SpriteSheet=world_sheet(texture, 5, rows=3, columns=3),
        AnimationSequence=fe.sequences(("Idle", True, [(0, 0.1)]), frames("Animation", False, 1, 8, delay)))


def worm():
    return archetype(
        "Worm", "Enemy", override=True,
        Transform=fe.transform(),
        Rectangle=rectangle(220.0, 100.0, layer=1),
        SpriteSpine=world_spine("Worm", 4),
        AnimationSpine={"Enabled": True},
        WormBehavior={"AttackCooldown": 3.0, "CamShakeMax": 12.0, "CamShakeMin": 10.0, "DangerZone": 150.0,
                      "DistanceAttack": 360.0, "Enabled": True, "TimerBased": False})


def shadow():
    """The darkness that closes in: harmless unless a level lowers the light it needs ("LightValue")."""
    return archetype(
        "Shadow", "Enemy", override=True,
        Transform=fe.transform(),
        SpriteSpine=dict(world_spine("Shadow", 10, light=0.0), LayerType="HUD"),
        AnimationSpine={"Enabled": True},
        ShadowBehavior={"AnimationSpeed": 3.0, "Distance": 600.0, "Enabled": True, "LightValue": 0.0, "Timer": 2.0,
                        "VolumeAdjuster": 15.0})


def shadow_wall():
    return archetype(
        "ShadowWall", "Enemy",
        Transform=fe.transform(),
        Rectangle=rectangle(560.0, 2000.0),
        RigidBody=body("Kinematic"),
        SpriteSpine=world_spine("DarkWall", 8, scalar=11.0),
        AnimationSpine={"Enabled": True},
        ShadowWallBehavior={"Delay": 1.0, "Distance": 1150.0, "Enabled": True, "MaxDistance": 1250.0,
                            "Speed": 380.0})


# Level furnishings built from triggers.

def level_start():
    """Starts the level's music and cave sounds, and leaves the pause menu's outline armed and at rest."""
    return archetype("LevelStart", "Sound", override=True, Transform=fe.transform(),
                     ActionLogic=[fe.on_start(fe.effect("AudioEvent", EventName="event:/Music/level_music01")),
                                  fe.on_start(fe.effect("AudioEvent", EventName="event:/Soundscapes/Cave_sounds")),
                                  fe.on_start(fe.function("WebAnimation"))])


def level_exit():
    """The way out: a warm light; touching it goes on to the next scene (the level sets "Level")."""
    return archetype("LevelExit", "Room",
                     Transform=fe.transform(0.0, 0.0, 1.0, 1.0),
                     Rectangle=rectangle(160.0, 400.0),
                     Light=fe.light(1400.0, 1.4, 1.1, 0.8),
                     ActionLogic=[fe.logic(fe.cause("Collision", do_once=True, Name="Olvi", Tag="", OncePer=False),
                                           fe.effect("ChangeLevel", Level=""))])


def tip(name, texture, width, height):
    """A hint drawn on the cave wall: it fades in when Olvi comes near and out when she has gone on."""
    return archetype(name, "Tips", override=True,
                     Transform=fe.transform(0.0, 0.0, width, height),
                     SpriteSheet=world_sheet(texture, 1, light=0.0, tint=fe.colour(1.0, 0.93, 0.8, 0.0)),
                     ActionLogic=[fe.logic(fe.cause("DistanceEnter", do_once=True, Distance=650.0, Name="Olvi",
                                                    FuelNeeded=False), fe.effect("Fade", In=True, Time=0.6)),
                                  fe.logic(fe.cause("DistanceExit", do_once=True, Distance=800.0, Name="Olvi"),
                                           fe.effect("Fade", In=False, Time=0.8))])


def glow(name, strength, r, g, b, size):
    """A glowing growth on the rock: a soft sprite and its light (a collider that only marks its reach)."""
    return archetype(name, "Decor",
                     Transform=fe.transform(0.0, 0.0, size, size),
                     Rectangle=rectangle(size * 4.0, size * 4.0, layer=3, enabled=False),
                     SpriteSheet=world_sheet(LIGHTS + "Core_Light.png", 1, light=0.0, tint=fe.colour(r, g, b, 0.9)),
                     Light=fe.light(strength, r, g, b, texture="Core_Light.png"))


def dust_fall():
    """Grit that trickles from the ceiling every few seconds."""
    return archetype("DustFall", "Room",
                     Transform=fe.transform(0.0, 0.0, 256.0, 64.0),
                     Emitter=burst(VFX + "Dust_Mote.png", 6, ["Down", "Left and Right", "Fade Out"],
                                   ((0.6, 0.55, 0.5), (0.8, 0.72, 0.65)), (4.0, 10.0), (120.0, 260.0), (1.5, 2.5),
                                   count=10, origin=origin_line(-90.0, 0.0, 90.0, 0.0), columns=1, rows=1,
                                   alpha=(0.4, 0.7)),
                     ActionLogic=[fe.logic(fe.cause("Timer", timer=4.0), fe.effect("Emit"))])


def cave_motes():
    """Dust drifting through the lantern's light, over the whole view."""
    return archetype("CaveMotes", "HUD", override=True,
                     Transform=fe.transform(0.0, 0.0, 1920.0, 1080.0),
                     Emitter=burst(VFX + "Dust_Mote.png", 1, ["Right", "Up and Down", "Fade In", "Fade Out"],
                                   ((0.78, 0.7, 0.6), (0.85, 0.8, 0.72)), (4.0, 10.0), (5.0, 14.0), (8.0, 14.0),
                                   count=60, origin=origin_box(0.0, 0.0, 1920.0, 1000.0), columns=1, rows=1,
                                   loop=True, enabled=True, timer=0.5, layer="HUD", light=0.0, alpha=(0.15, 0.35),
                                   interval=(2.5, 4.0)))


def fuel_spring():
    """A pool of lamp oil seeping from the rock: touched, it fills and lights the lantern and dries up."""
    return archetype("FuelSpring", "Furniture",
                     Transform=fe.transform(0.0, 0.0, 160.0, 160.0),
                     Rectangle=rectangle(120.0, 200.0),
                     SpriteSheet=world_sheet(LIGHTS + "Core_Light.png", 2, light=0.0,
                                             tint=fe.colour(1.3, 0.8, 0.3, 0.95)),
                     Light=fe.light(520.0, 1.3, 0.8, 0.35, texture="Core_Light.png"),
                     ActionLogic=[fe.logic(fe.cause("Collision", do_once=True, Name="Olvi", Tag="", OncePer=False),
                                           fe.effect("SetFuelLevel", SetFuelLevel=100.0, LanternOn=True)),
                                  fe.logic(fe.cause("Collision", do_once=True, Name="Olvi", Tag="", OncePer=False),
                                           fe.effect("Destroy"))])


def drums_mark():
    """Where an enemy's ground begins: the drums start as Olvi comes near and fade once she is far."""
    return archetype("DrumsMark", "Sound", Transform=fe.transform(),
                     ActionLogic=[fe.logic(fe.cause("DistanceEnter", do_once=True, Distance=700.0, Name="Olvi",
                                                    FuelNeeded=False),
                                           fe.effect("AudioEvent", EventName="event:/Music/Enemy_drums")),
                                  fe.logic(fe.cause("DistanceGreater", do_once=True, Distance=2200.0, Name="Olvi"),
                                           fe.effect("StopAudioEvent", EventName="event:/Music/Enemy_drums",
                                                     Fade=True))])


def rockfall():
    """A slab hanging in the ceiling; the chase's start drops it onto the floor behind Olvi."""
    return archetype("Rockfall", "Platform",
                     Transform=fe.transform(0.0, 0.0, 128.0, 384.0),
                     Rectangle=rectangle(128.0, 384.0),
                     RigidBody=body("Static"),
                     SpriteSheet=world_sheet(ART + "Stone_Tiles.png", 3, rows=2, columns=2, frame=2,
                                             tint=fe.colour(0.5, 0.42, 0.38)))


def shared_archetypes():
    entries = [backdrop(),
               tiles("CaveStone", ART + "Stone_Tiles.png", fe.colour(0.42, 0.34, 0.3), "Midground", 3),
               # The moss that grows on every floor tile, drawn over its stone (no collider of its own).
               tiles("CaveMoss", ART + "Moss_Tiles.png", fe.colour(0.8, 0.66, 0.52), "Foreground", 0),
               player(), lantern()] + fuel_gauge() + [fade_box(), camera_mark(), level_start(), level_exit(),
                                                      cave_motes()]
    entries += torch() + [flower(), checkpoint_stone(), kill_zone(), web(), wind_zone(), moving_platform(),
                          falling_platform(), on_off_platform()]
    entries += [spider(), dirt("Burrow", VFX + "Burrow.png", 512.0, 1.0 / 12.0),
                dirt("Unburrow", VFX + "Unburrow.png", 341.0, 0.1), worm(), shadow(), shadow_wall()]
    entries += [tip("TipRun", MENU_ART + "Key_D.png", 110.0, 110.0),
                tip("TipJump", MENU_ART + "Key_Space.png", 260.0, 110.0),
                tip("TipSwing", MENU_ART + "Key_F.png", 110.0, 110.0),
                tip("TipLantern", MENU_ART + "Key_Q.png", 110.0, 110.0),
                tip("LabelRun", MENU_ART + "Label_Right.png", 260.0, 64.0),
                tip("LabelJump", MENU_ART + "Label_Jump.png", 260.0, 64.0),
                tip("LabelSwing", MENU_ART + "Label_Swing.png", 260.0, 64.0),
                tip("LabelLantern", MENU_ART + "Label_Lantern.png", 260.0, 64.0),
                glow("GlowBlue", 420.0, 0.45, 0.75, 1.2, 60.0),
                glow("GlowAmber", 380.0, 1.2, 0.7, 0.35, 48.0),
                dust_fall(), fuel_spring(), drums_mark(), rockfall()]
    return entries


# ---------------------------------------------------------------------------------------------------
# The level builder

class Level:
    """One level: its map rows, its objects in placing order, its camera and light settings."""

    def __init__(self, rows, archetypes):
        width = max(len(row) for row in rows)
        self.rows = [row.ljust(width, ".") for row in rows]
        self.columns = width
        self.archetypes = {entry["Name"]: entry for entry in archetypes}
        self.objects = []

    def solid(self, column, row):
        return 0 <= row < len(self.rows) and 0 <= column < self.columns and self.rows[row][column] == "#"

    def surface(self, column):
        """The map row of the highest floor tile of a column that has air above it (None without)."""
        for row in range(1, len(self.rows)):
            if self.solid(column, row) and not self.solid(column, row - 1):
                return row
        return None

    def ground(self, column):
        """The y of the top of the floor under a column."""
        row = self.surface(column)
        if row is None:
            raise ValueError("column %d has no floor" % column)
        return top_of(row)

    def add(self, archetype_name, name=None, x=0.0, y=0.0, **overrides):
        entry = self.archetypes[archetype_name]
        obj = {"Archetype": archetype_name, "EditorType": entry["EditorType"], "Name": name or archetype_name}
        for key, value in overrides.items():
            obj[key] = value
        transform = dict(obj.get("Transform", {}))
        transform.update({"X": float(x), "Y": float(y)})
        obj["Transform"] = transform
        self.objects.append(obj)
        return obj

    def tile_maps(self):
        """The rock (every solid tile, the colliding map) and the moss drawn over the floor tiles."""
        stone, moss = [], []
        for row in range(len(self.rows)):
            for column in range(self.columns):
                solid = self.solid(column, row)
                # Neighbouring tiles vary their cobbles (frames 1 to 4 of the 2 by 2 sheet).
                variant = 1 + (column * 3 + row * 5 + (column * row) % 3) % 4
                stone.append(variant if solid else 0)
                moss.append(variant if solid and not self.solid(column, row - 1) and row > 0 else 0)

        def entry(name, values):
            return {"Archetype": name, "Columns": self.columns, "Index": {"Column": 0, "Row": FIRST_ROW},
                    "Scale": {"Height": TILE, "Width": TILE}, "Tiles": values}

        return [entry("CaveStone", stone), entry("CaveMoss", moss)]


def copy_of(entry):
    return copy.deepcopy(entry)
