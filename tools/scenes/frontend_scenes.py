#!/usr/bin/env python3
"""Writes the front end's scene data of the asset pack.

    tools/scenes/frontend_scenes.py            (from the repository root)

Writes Kolt_Assets/Data_Assets/MainMenu.json and MainMenuArch.json (the main menu with its options,
quit question, credits, controls screen and opening animatic), adds the splash screen's way on to the
main menu to SplashScreenArch.json and SplashScreen.json, and puts the pause menu into the three levels: its archetypes into
LevelOneArch.json, LevelTwoArch.json and LevelThreeArch.json, its objects into LevelOne.json,
LevelTwo.json and LevelThree.json. The last level also gets the closing animatic ("Animatic") and the
trigger that plays it ("EndAnimaticTrigger"; move it to the level's end). The levels keep everything else they hold: earlier copies of the
pause menu's archetypes and objects (by name) are replaced, the level's other objects come first.

The files are written as the engine writes them (two-space indent, sorted keys), so a run without
changes leaves them byte for byte as they were. Positions are in the 1920 by 1080 view of the HUD layer,
origin at the centre, y up.
"""

import copy
import json
import os
import sys

DATA = "Kolt_Assets/Data_Assets/"
MENU_ART = "./Kolt_Assets/Art_Assets/Menu/"
ART = "./Kolt_Assets/Art_Assets/"

# ---------------------------------------------------------------------------------------------------
# Components


def transform(x=0.0, y=0.0, width=1.0, height=1.0, parent="", bone=""):
    return {"Bone": bone, "Enabled": True, "Height": height, "Parent": parent, "Rotation": 0.0,
            "Width": width, "X": x, "Y": y}


def colour(r=1.0, g=1.0, b=1.0, a=1.0):
    return {"A": a, "B": b, "G": g, "R": r}


def sheet(texture, precedence, rows=1, columns=1, frame=0, light=0.0, enabled=True, tint=None):
    return {"Color": tint or colour(), "Columns": columns, "Enabled": enabled, "Flip": {"X": False, "Y": False},
            "Frame": frame, "LayerPrecedence": precedence, "LayerType": "HUD", "Mesh": "Square",
            "ObjectLight": light, "Parallax": 0.0, "Rows": rows, "Shader": "Texture", "Texture": texture}


def shape(precedence, tint):
    return {"Color": tint, "Enabled": True, "Flip": {"X": False, "Y": False}, "LayerPrecedence": precedence,
            "LayerType": "HUD", "Mesh": "Square", "ObjectLight": 0.0, "Parallax": 0.0, "Shader": "Color"}


def spine(skeleton, atlas, precedence, scalar=1.0, enabled=True, light=0.0):
    return {"Color": colour(), "Enabled": enabled, "Flip": {"X": False, "Y": False}, "LayerPrecedence": precedence,
            "LayerType": "HUD", "MixTime": 0.1, "ObjectLight": light, "Parallax": 0.0, "Scalar": scalar,
            "Shader": "Texture", "SpineAtlas": atlas, "SpineJSON": skeleton}


def light(strength, r, g, b, a=1.0, texture="Soft_Light.png"):
    return {"A": a, "B": b, "Blend_Type": "Add", "Enabled": True, "G": g, "R": r, "Strength": strength,
            "Texture": ART + "LightTextures/" + texture}


def sequences(*named, current=0):
    return {"Enabled": True, "Sequence": current,
            "Sequences": [{"Sequence": {"Array": [{"Delay": delay, "Frame": frame} for frame, delay in pairs],
                                        "Loop": loop, "Name": name}} for name, loop, pairs in named]}


# The lantern flame sheet's sequences (Art_Assets/Lantern_Flame.png, four by four cells).
FLAME_SEQUENCES = [
    ("Alight", False, [(0, 0.06), (1, 0.06), (2, 0.06), (3, 0.06), (4, 0.06)]),
    ("Flicker", True, [(5, 0.09), (6, 0.09), (7, 0.09), (8, 0.09), (9, 0.09), (10, 0.09)]),
    ("Extinguish", False, [(11, 0.08), (12, 0.08), (13, 0.08), (14, 0.08), (15, 0.08)]),
]

# ---------------------------------------------------------------------------------------------------
# Triggers


def cause(kind, timer=-1.0, do_once=False, **own):
    return dict({"DoOnce": do_once, "Enabled": True, "Timer": timer, "Type": kind}, **own)


def effect(kind, **own):
    return dict({"DoOnce": False, "Enabled": True, "Timer": -1.0, "Type": kind}, **own)


def function(name):
    return effect("ExecuteFunction", Function=name)


def logic(when, then, enabled=True):
    return {"Cause": when, "Effect": then, "Enabled": enabled}


def on_start(then):
    return logic(cause("OnStart", do_once=True), then)


# ---------------------------------------------------------------------------------------------------
# Objects


def archetype(name, kind, tag="", **components):
    entry = {"Archetype": "", "EditorType": [{"Type": kind}], "Name": name, "Override": True, "Tag": tag}
    entry.update(components)
    return entry


def button_sheet(label):
    return MENU_ART + "Button_" + label + ".png"


def button(name, kind, label, function_name, x, y, up="", down="", default=False, tag="", width=311.0,
           precedence=12, enabled=True, slider=False, embers=True):
    """A menu item: two cells (at rest, highlighted) shown by its "Deselect" and "Select" sequences."""
    components = {
        "AnimationSequence": sequences(("Deselect", False, [(0, 0.1)]), ("Select", False, [(1, 0.1)])),
        "ButtonBehavior": {"CoolDown": 0.5, "DefaultSelect": default, "Down": down, "Effect": function(function_name),
                           "Enabled": True, "IsSlider": slider, "PressSound": "", "SelectSound": "", "Up": up},
        "SpriteSheet": sheet(button_sheet(label), precedence, rows=2, enabled=enabled),
        "Transform": transform(x, y, width, 120.0),
    }
    if embers:
        components["Emitter"] = button_embers(precedence + 1, width)
    return archetype(name, kind, tag, **components)


def button_embers(precedence, width):
    """A few embers rising from a highlighted item's underline."""
    return {"Color": colour(), "EmissionTimer": 0.35, "EmitterRate": 2, "Enabled": True,
            "Flip": {"X": False, "Y": False}, "LayerPrecedence": precedence, "LayerType": "HUD", "ObjectLight": 0.0,
            "Parallax": 0.0, "ParticleNumber": 16, "Shader": "ParticleTexture",
            "Texture": {"Alpha": {"High": 0.95, "Low": 0.6}, "Angle": {"High": 360.0, "Low": 0.0}, "Attached": True,
                        "Behavior": ["Up", "Back and Forth", "Fade Out", "Spin"],
                        "Color": {"BHigh": 0.35, "BLow": 0.15, "GHigh": 0.8, "GLow": 0.5, "RHigh": 1.0, "RLow": 1.0},
                        "Columns": 2, "Interval": {"High": 0.5, "Low": 0.25}, "Life": {"High": 1.2, "Low": 0.6},
                        "Loop": True, "Mesh": "Square", "MeshVertices": 16,
                        "OriginRectangle": {"Height": 6.0, "Width": width * 0.55, "X": 0.0, "Y": -32.0},
                        "Random Flip": {"X": True, "Y": True}, "Rows": 2,
                        "Sequence": {"Array": [], "Loop": False, "Name": ""},
                        "Size": {"HeightHigh": 12.0, "HeightLow": 5.0, "WidthHigh": 12.0, "WidthLow": 5.0},
                        "Speed": {"High": 36.0, "Low": 16.0}, "StartFrame": 0,
                        "Texture": ART + "VFX/Embers.png", "UniformSize": True}}


def picture(name, kind, texture, x, y, width, height, precedence, tag="", rows=1, columns=1, enabled=True,
            light_factor=0.0, tint=None, **more):
    components = {"SpriteSheet": sheet(texture, precedence, rows, columns, light=light_factor, enabled=enabled,
                                       tint=tint),
                  "Transform": transform(x, y, width, height)}
    components.update(more)
    return archetype(name, kind, tag, **components)


def collector():
    """Lists of archetypes and level objects, and a function adding an archetype with its level object."""
    arch, scene = [], []

    def add(entry, **overrides):
        arch.append(entry)
        scene.append(placed(entry, **overrides))

    return arch, scene, add


def placed(entry, **overrides):
    """A level object of an archetype: its name, the archetype's name, and what it changes."""
    obj = {"Archetype": entry["Name"], "EditorType": entry["EditorType"], "Name": entry["Name"]}
    obj.update(overrides)
    return obj


# ---------------------------------------------------------------------------------------------------
# The options widgets, shared by the main menu and the pause menu: (bar start, options button place).

def options_widgets(kind, tag, bar_x, column_x, mute_y, back_y, back_up_is_slider=True, precedence=12):
    """The twelve widgets. The bar's left edge is 100 left of bar_x; the slider row sits under the label."""
    label_y = mute_y - 95.0
    row_y = label_y - 62.0
    left = bar_x - 100.0
    return [
        button("MuteButton", kind, "Mute", "Mute", column_x - 40.0, mute_y, up="OptionsBackButton",
               down="SliderButton", tag=tag, precedence=precedence),
        button("OptionsBackButton", kind, "Back", "MenuOptionsBack" if tag == "" else "OptionsBack", column_x,
               back_y, up="SliderButton", down="MuteButton", tag=tag, precedence=precedence),
        picture("MuteIcon", kind, MENU_ART + "Mute_Icon.png", column_x + 110.0, mute_y + 4.0, 112.0, 96.0,
                precedence, tag, columns=2),
        picture("BrightnessSlider", kind, MENU_ART + "Slider_Fill.png", bar_x, row_y, 200.0, 10.0, precedence + 2, tag),
        picture("BrightnessBase", kind, MENU_ART + "Slider_Track.png", bar_x, row_y, 236.0, 30.0, precedence, tag),
        picture("BrightnessBaseEnd", kind, MENU_ART + "Slider_Rivet.png", left + 215.0, row_y, 26.0, 26.0,
                precedence + 1, tag),
        picture("BrightnessSliderEnd", kind, MENU_ART + "Slider_Fill_End.png", left, row_y, 14.0, 14.0,
                precedence + 3, tag),
        picture("BrightnessSliderPeg", kind, MENU_ART + "Slider_Peg.png", left + 83.0, row_y, 44.0, 44.0,
                precedence + 4, tag),
        dict(button("SliderButton", kind, "Brightness", "Nothing", bar_x, label_y, up="MuteButton",
                    down="OptionsBackButton", tag=tag, slider=True, precedence=precedence),
             ActionLogic=[logic(cause("OnKeyPress", KeyPrompt=68, Any=False), function("GammaUp")),
                          logic(cause("OnKeyPress", KeyPrompt=65, Any=False), function("GammaDown"))]),
        picture("BrightnessBasePeg", kind, MENU_ART + "Slider_Rivet.png", left - 15.0, row_y, 26.0, 26.0,
                precedence + 1, tag),
        picture("BrightnessDetail1", kind, MENU_ART + "Sun_Dim.png", left - 46.0, row_y, 64.0, 64.0, precedence, tag),
        picture("BrightnessDetail2", kind, MENU_ART + "Sun_Bright.png", left + 246.0, row_y, 64.0, 64.0, precedence,
                tag),
    ]


# ---------------------------------------------------------------------------------------------------
# The main menu

MENU_X = -450.0
MENU_ROWS = {"StartButton": 110.0, "ControlsButton": 10.0, "OptionsButton": -90.0, "CreditsButton": -190.0,
             "QuitButton": -290.0}
CAVE_SHIFT = 480.0  # the splash screen's ledge, lantern and Olvi, moved right of the menu


def splash_archetypes():
    with open(DATA + "SplashScreenArch.json") as file:
        return {entry["Name"]: entry for entry in json.load(file)["Archetypes"]}


def splash_objects(archetype_name):
    """The splash screen's objects of an archetype, in their order."""
    with open(DATA + "SplashScreen.json") as file:
        return [entry for entry in json.load(file)["Scene"] if entry.get("Archetype") == archetype_name]


def renamed(entry, name, kind="Menu"):
    entry = copy.deepcopy(entry)
    entry["Name"] = name
    entry["EditorType"] = [{"Type": kind}]
    return entry


def main_menu():
    splash = splash_archetypes()
    kind = "Menu"
    arch, scene, add = collector()

    # Start-up first, so the widgets and the tutorial are put away before anything else updates.
    add(archetype("MenuStart", kind, Transform=transform(),
                  ActionLogic=[on_start(function("MenuStartup")), on_start(function("ControlsStartup")),
                               on_start(effect("AudioEvent", EventName="event:/Music/Menu_Music"))]))

    # The cave of the splash screen, its ledge and lantern moved right, Olvi waiting beside it.
    add(renamed(splash["LitSplashBackdrop"], "MenuBackdrop"))
    add(renamed(splash["SplashDust"], "MenuDust"))
    title_light = renamed(splash["LitSplashTitleLight"], "MenuTitleLight")
    title_light["Transform"]["X"] = MENU_X
    title_light["Transform"]["Y"] = 120.0
    title_light["Light"]["Strength"] = 1700.0
    add(title_light)
    lantern_light = renamed(splash["LitSplashLantern"], "Light")
    del lantern_light["SpriteSheet"]
    lantern_light["Transform"]["X"] = CAVE_SHIFT
    add(lantern_light)
    flame_light = renamed(splash["LitSplashFlameLight"], "MenuFlameLight")
    flame_light["Transform"]["X"] = CAVE_SHIFT
    add(flame_light)
    moss, stone = renamed(splash["LitSplashMossTile"], "MenuMossTile"), renamed(splash["LitSplashStoneTile"], "MenuStoneTile")
    arch.extend([moss, stone])
    for i, (x, top, base) in enumerate([(-128, 1, 2), (0, 0, 3), (128, 3, 0)]):
        scene.append(placed(moss, Name="LedgeTop%d" % i, SpriteSheet={"Frame": top},
                            Transform={"X": x + CAVE_SHIFT}))
        scene.append(placed(stone, Name="LedgeBase%d" % i, SpriteSheet={"Frame": base},
                            Transform={"X": x + CAVE_SHIFT}))
    # The frame in the splash screen's pieces, each at its place.
    frame = renamed(splash["LitSplashFrame"], "MenuFrame")
    arch.append(frame)
    for piece in splash_objects("LitSplashFrame"):
        scene.append(placed(frame, Name=piece["Name"], SpriteSheet=piece["SpriteSheet"], Transform=piece["Transform"]))
    logo = renamed(splash["LitSplashLogo"], "MenuLogo")
    logo["Transform"].update({"X": MENU_X, "Y": 320.0, "Width": 816.0, "Height": 192.0})
    add(logo)
    lantern = renamed(splash["LitSplashLantern"], "MenuLantern")
    del lantern["Light"]
    lantern["Transform"]["X"] = CAVE_SHIFT
    add(lantern)
    olvi = renamed(splash["SplashPlayer"], "MenuOlvi")
    olvi["Transform"]["X"] = -150.0 + CAVE_SHIFT
    add(olvi, ActionLogic=[on_start(effect("PlayAnimation", Animation="G1_Anim_IdleL_01", Loop=True, Speed=1.0,
                                           RandomStartupDelay={"Max": 0.0, "Min": 0.0}))])
    embers = renamed(splash["SplashLanternEmbers"], "MenuLanternEmbers")
    embers["Transform"]["X"] = CAVE_SHIFT
    add(embers)
    add(renamed(splash["LitSplashVignette"], "MenuVignette"))

    # The five items.
    order = ["StartButton", "ControlsButton", "OptionsButton", "CreditsButton", "QuitButton"]
    labels = {"StartButton": ("Start", "Animatic"), "ControlsButton": ("Controls", "ControlsPlay"),
              "OptionsButton": ("Options", "MenuOptions"), "CreditsButton": ("Credits", "PlayCredits"),
              "QuitButton": ("Quit", "Quit")}
    for i, name in enumerate(order):
        label, function_name = labels[name]
        add(button(name, kind, label, function_name, MENU_X, MENU_ROWS[name], up=order[i - 1],
                   down=order[(i + 1) % len(order)], default=name == "StartButton"))

    # The options, in the column's place under the options button (which moves to (-450, -10)).
    for entry in options_widgets(kind, "", -362.0, MENU_X, -110.0, -380.0):
        add(entry)

    # The quit question: the items' sprites go out and these come on.
    add(picture("QuitText", kind, MENU_ART + "Quit_Question.png", MENU_X, -60.0, 640.0, 110.0, 12, enabled=False))
    add(button("QuitYesButton", kind, "Yes", "QuitGame", MENU_X - 110.0, -180.0, up="QuitNoButton", enabled=False))
    add(button("QuitNoButton", kind, "No", "QuitNo", MENU_X + 110.0, -180.0, down="QuitYesButton", enabled=False))

    # The credits cover the whole view; their back button sits under the list.
    add(archetype("Credits", kind, Transform=transform(),
                  SpriteSpine=spine(MENU_ART + "Credits.json", MENU_ART + "Credits.txt", 30, enabled=False),
                  AnimationSpine={"Enabled": True}))
    add(button("CreditsBackButton", kind, "Back", "CreditsBack", 300.0, -465.0, precedence=32, enabled=False))

    # The controls screen: a veil over the menu, its back button, and the tutorial.
    add(picture("FadeBox", kind, MENU_ART + "Controls_Veil.png", 0.0, 0.0, 1920.0, 1080.0, 20))
    add(button("ControlsBackButton", kind, "Back", "ControlsStartup", MENU_X, -300.0, precedence=26))
    for entry in tutorial(kind):
        add(entry)

    # The opening animatic, over everything once the start item is pressed.
    add(animatic(kind, "", "Game_LevelOne", 40))
    return arch, scene


def animatic(kind, tag, next_scene, precedence):
    """The "Animatic" object: it puts itself away at start; once an animatic function has shown it and
    started its components it leads on to next_scene when its clip ends or, after a second, on any key.
    The opening (leading to the first level) and the closing (back to the main menu) each have a skeleton
    and page of their own, so a scene holds only its own animatic's pixels."""
    opening = next_scene == "Game_LevelOne"
    # Skipping the opening starts the game through its game function.
    skip = function("StartGame") if opening else effect("ChangeLevel", Level=next_scene)
    files = MENU_ART + ("Opening_Animatic" if opening else "Closing_Animatic")
    return archetype("Animatic", kind, tag, Transform=transform(0.0, 0.0, 1.0, 1.0),
                     SpriteSpine=spine(files + ".json", files + ".txt", precedence, enabled=False),
                     AnimationSpine={"Enabled": True},
                     ActionLogic=[on_start(effect("SetGameObject", Enable=False)),
                                  logic(cause("OnAnimationEnd"), effect("ChangeLevel", Level=next_scene),
                                        enabled=False),
                                  logic(cause("OnKeyPress", timer=1.0, do_once=True, Any=True, KeyPrompt=32),
                                        skip)])


# The end of the last level: Olvi coming near the trigger plays the closing animatic, which leads back to
# the main menu. The level's author puts the trigger at the level's end.
END_TRIGGER_X = 4000.0
END_TRIGGER_DISTANCE = 160.0


def closing():
    kind = "Animatic"
    trigger = archetype("EndAnimaticTrigger", kind, Transform=transform(END_TRIGGER_X, 0.0, 1.0, 1.0),
                        ActionLogic=[logic(cause("DistanceEnter", do_once=True, Distance=END_TRIGGER_DISTANCE,
                                                 Name="Olvi", FuelNeeded=False),
                                           function("EndAnimatic"))])
    arch = [animatic(kind, "", "Game_MainMenu", 90), trigger]
    return arch, [placed(entry) for entry in arch]


def tutorial(kind):
    """The seventeen objects of the controls tutorial; the tutorial lays them out itself."""
    tips = [("Tip_D", "Key_D", 110.0, 704.0, 0.0), ("Tip_A", "Key_A", 110.0, 64.0, 0.0),
            ("Tip_Space", "Key_Space", 260.0, 384.0, 320.0), ("Tip_J", "Key_F", 110.0, 649.142883, 265.142853),
            ("Tip_K", "Key_Q", 110.0, 118.857147, 265.142853)]
    labels = ["Label_Right", "Label_Left", "Label_Jump", "Label_Swing", "Label_Lantern"]
    entries = [
        archetype("OlviTutorial", kind, Transform=transform(384.0, 0.0),
                  SpriteSpine=spine(ART + "Olvi.json", ART + "Olvi.txt", 24, scalar=1.6, light=0.6),
                  AnimationSpine={"Enabled": True},
                  ActionLogic=[logic(cause("OnAnimationEnd"), function("Tutorial"))]),
        archetype("FlameTutorial", kind, Transform=transform(0.0, 0.0, 24.0, 36.0, parent="OlviTutorial", bone="flame"),
                  SpriteSheet=sheet(ART + "Lantern_Flame.png", 25, rows=4, columns=4, frame=5),
                  AnimationSequence=sequences(*FLAME_SEQUENCES, current=1),
                  Light=light(700.0, 1.7, 1.05, 0.55)),
    ]
    for name, texture, width, x, y in tips:
        entries.append(picture(name, kind, MENU_ART + texture + ".png", x, y, width, 110.0, 22))
    for name, texture, width, x, y in tips:
        entries.append(picture("Flame_" + name[4:], kind, ART + "Lantern_Flame.png", x, y + 88.0, 36.0, 54.0, 23,
                               rows=4, columns=4, AnimationSequence=sequences(*FLAME_SEQUENCES, current=1)))
    for label, (name, texture, width, x, y) in zip(labels, tips):
        entries.append(picture(label, kind, MENU_ART + label + ".png", x, y - 110.0, 260.0, 64.0, 22))
    return entries


# ---------------------------------------------------------------------------------------------------
# The pause menu: archetypes tagged "Pause" (shown, updated and answering keys only while paused).

PAUSE_X = -556.0
PANEL_Y = 60.0  # the panel's top clears the fuel gauge
PANEL_WIDTH = 620.0  # wide enough for the brightness row, whose bar the pause start-up puts at x -436
# The pause web's parts: rectangles (x, y, width, height) of the panel's 560 by 720 cell, y down, each the
# piece of the web it holds (tools/assetgen/MenuArt.cpp draws them with the same rectangles).
PANEL_CELL = (560.0, 720.0)
# Each is the archetype named first, shown by an object named "PauseOutline".
WEB_PARTS = [("PauseOutline", "Pause_Web_BottomRight", (301, 441, 246, 266)),
             ("PauseOutlineTopLeft", "Pause_Web_TopLeft", (13, 13, 147, 173)),
             ("PauseOutlineTopRight", "Pause_Web_TopRight", (439, 13, 108, 106)),
             ("PauseOutlineStrandLeft", "Pause_Strand_Left", (23, 245, 22, 250)),
             ("PauseOutlineStrandRight", "Pause_Strand_Right", (519, 145, 22, 210))]

# The pause panel's bands: the rows [top, bottom) of its cell that each shows (tools/assetgen/MenuArt.cpp
# cuts them there; the middle band's image is its first row, which all of its rows repeat).
PANEL_BANDS = [("PausePanel", "Pause_Panel", 0, 155),
               ("PausePanelMiddle", "Pause_Panel_Middle", 155, 616),
               ("PausePanelBottom", "Pause_Panel_Bottom", 616, 720)]


def web_part_centre(part):
    """Where a part of the web lies in the view: the centre of its rectangle on the panel, which is drawn
    PANEL_WIDTH wide and 720 high with its centre at (PAUSE_X + 10, PANEL_Y)."""
    x, y, width, height = part
    scale = PANEL_WIDTH / PANEL_CELL[0]
    return (PAUSE_X + 10.0 - PANEL_WIDTH / 2.0 + (x + width / 2.0) * scale,
            PANEL_Y + PANEL_CELL[1] / 2.0 - (y + height / 2.0))


PAUSE_ROWS = {"ResumeButton": 220.0, "OptionsButton": 110.0, "CreditsButton": 0.0, "MainMenuButton": -110.0}


def pause_menu():
    kind = "Pause"
    tag = "Pause"
    arch, scene, add = collector()

    # Untagged, so it runs when the level starts: the options widgets are put away before any pause.
    add(archetype("PauseStart", kind, Transform=transform(), ActionLogic=[on_start(function("Disable"))]))
    # The outline first: at each pause its start triggers (re-armed by the resume) fade the buttons in and
    # weave the web. The web comes in parts, each a sheet of its piece of the panel (WEB_PARTS) and each an
    # object named "PauseOutline", which the resume re-arms alike; the first part has the fade's triggers.
    weave = sequences(("Web", False, [(0, 0.1)]),
                      ("Weave", False, [(0, 0.06), (1, 0.07), (2, 0.07), (3, 0.07), (4, 0.07), (5, 0.1)]))
    play_weave = on_start(effect("PlayAnimation", Animation="Weave", Loop=False, Speed=1.0,
                                 RandomStartupDelay={"Max": 0.0, "Min": 0.0}))
    for i, (name, texture, part) in enumerate(WEB_PARTS):
        x, y = web_part_centre(part)
        start = [on_start(function("PauseFadePrep")), on_start(function("PauseFadeIn"))] if i == 0 else []
        add(picture(name, kind, MENU_ART + texture + ".png", x, y, part[2] * PANEL_WIDTH / PANEL_CELL[0],
                    float(part[3]), 53, tag, rows=2, columns=3, AnimationSequence=weave,
                    ActionLogic=start + [play_weave]),
            Name="PauseOutline")
    veil = archetype("PauseVeil", kind, tag, Transform=transform(0.0, 0.0, 1920.0, 1080.0),
                     SpriteShape=shape(50, colour(0.0, 0.0, 0.0, 0.3)))
    add(veil)
    # The panel in its three bands (PANEL_BANDS); the middle one's single row is stretched over its rows.
    for name, texture, top, bottom in PANEL_BANDS:
        add(picture(name, kind, MENU_ART + texture + ".png", PAUSE_X + 10.0,
                    PANEL_Y + PANEL_CELL[1] / 2.0 - (top + bottom) / 2.0, PANEL_WIDTH, float(bottom - top), 51, tag))

    order = ["ResumeButton", "OptionsButton", "CreditsButton", "MainMenuButton"]
    labels = {"ResumeButton": ("Resume", "ResumeGame"), "OptionsButton": ("Options", "Options"),
              "CreditsButton": ("Credits", "PlayCredits"), "MainMenuButton": ("MainMenu", "Quit")}
    for i, name in enumerate(order):
        label, function_name = labels[name]
        add(button(name, kind, label, function_name, PAUSE_X, PAUSE_ROWS[name], up=order[i - 1],
                   down=order[(i + 1) % len(order)], default=name == "ResumeButton", tag=tag, width=291.0,
                   precedence=55))

    for entry in options_widgets(kind, tag, -436.0, PAUSE_X, 110.0, -170.0, precedence=55):
        add(entry)

    add(picture("QuitText", kind, MENU_ART + "Leave_Question.png", PAUSE_X + 10.0, 80.0, 480.0, 170.0, 55, tag,
                enabled=False))
    add(button("QuitYesButton", kind, "Yes", "MainMenu", PAUSE_X - 90.0, -80.0, up="QuitNoButton", tag=tag,
               width=291.0, precedence=55, enabled=False))
    add(button("QuitNoButton", kind, "No", "QuitNo", PAUSE_X + 110.0, -80.0, down="QuitYesButton", tag=tag,
               width=291.0, precedence=55, enabled=False))

    add(archetype("Credits", kind, tag, Transform=transform(),
                  SpriteSpine=spine(MENU_ART + "Credits.json", MENU_ART + "Credits.txt", 70, enabled=False),
                  AnimationSpine={"Enabled": True}))
    add(button("CreditsBackButton", kind, "Back", "CreditsBack", 300.0, -465.0, tag=tag, precedence=72,
               enabled=False))
    return arch, scene


# ---------------------------------------------------------------------------------------------------
# The splash screen's flow: on to the main menu after a few seconds or on any key.

def splash_flow():
    return archetype("SplashFlow", "Splash", Transform=transform(),
                     ActionLogic=[logic(cause("Timer", timer=6.0, do_once=True),
                                        effect("ChangeLevel", Level="Game_MainMenu")),
                                  logic(cause("OnKeyPress", timer=0.5, do_once=True, Any=True, KeyPrompt=32),
                                        effect("ChangeLevel", Level="Game_MainMenu"))])


# ---------------------------------------------------------------------------------------------------
# Files

def read(name):
    with open(DATA + name) as file:
        return json.load(file)


def write(name, document):
    text = json.dumps(document, indent=2, sort_keys=True)
    path = DATA + name
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w") as file:
            file.write(text)
        print("wrote " + path)


def level_camera_and_light():
    return read("MainMenu.json")


def replace_named(entries, new):
    names = {entry["Name"] for entry in new}
    return [entry for entry in entries if entry.get("Name") not in names] + new


def main():
    if not os.path.isdir(DATA):
        sys.exit("frontend_scenes.py: run it from the repository root")

    arch, scene = main_menu()
    menu = read("MainMenu.json")
    menu["Scene"] = scene
    write("MainMenu.json", menu)
    write("MainMenuArch.json", {"Archetypes": arch})

    flow = splash_flow()
    splash_archetypes = read("SplashScreenArch.json")
    splash_archetypes["Archetypes"] = replace_named(splash_archetypes["Archetypes"], [flow])
    write("SplashScreenArch.json", splash_archetypes)
    splash = read("SplashScreen.json")
    splash["Scene"] = replace_named(splash["Scene"], [placed(flow)])
    write("SplashScreen.json", splash)

    pause_arch, pause_scene = pause_menu()
    closing_arch, closing_scene = closing()
    for level in ("LevelOne", "LevelTwo", "LevelThree"):
        own_arch, own_scene = pause_arch, pause_scene
        if level == "LevelThree":
            own_arch, own_scene = own_arch + closing_arch, own_scene + closing_scene
        archetypes = read(level + "Arch.json")
        archetypes["Archetypes"] = replace_named(archetypes.get("Archetypes", []), own_arch)
        write(level + "Arch.json", archetypes)
        document = read(level + ".json")
        kept = [entry for entry in document.get("Scene", []) if entry != {"Empty": 0}]
        # The trigger stays where the level's author put it.
        for old in kept:
            if old.get("Name") == "EndAnimaticTrigger":
                own_scene = [dict(entry, Transform=old["Transform"]) if entry["Name"] == "EndAnimaticTrigger"
                             else entry for entry in own_scene]
        document["Scene"] = replace_named(kept, own_scene)
        write(level + ".json", document)


if __name__ == "__main__":
    main()
