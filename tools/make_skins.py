#!/usr/bin/env python3
"""Writes the skin catalogue (assets/config/skins_preset.json), the character and preview
template of every skin but the default one (assets/templates/player/Player_NN.json,
SkinPreview_NN.json) and the skins' materials (assets/materials/skins/):
python3 tools/make_skins.py  (from the repository root, after make_characters.py).

A skin is the humanoid rig in its own colours with accessories built from the engine's
primitive meshes (hats, helmets, ears, capes, packs). Accessories hang under a bone, so
they move with the limb they sit on; that is why the rig is written out whole here
instead of being an instance of HumanRig (an instance's overrides cannot add children
under a bone).

Indices are the window's pages: 10-19 page 0, 20-29 page 1, and so on; a page holds one
category. The icons the catalogue names come from tools/make_skin_icons (palvo
--skin-icons): run it after this script, then this script again, so the catalogue points
at the icons it finds.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_characters as mc  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# name -> colour of the skins' own materials (assets/materials/skins/<name>.json)
COLOURS = {
    "straw": "#E2C36B", "overalls": "#3F6FB5", "white": "#F4F4F0", "chef_check": "#D9D9D9",
    "leather": "#8A5A32", "leather_dark": "#5C3A1E", "fire_red": "#C62828", "fire_yellow": "#F2C12E",
    "ninja": "#26262E", "ninja_band": "#D32F2F", "pirate_red": "#A3262A", "pirate_black": "#1F1F24",
    "doctor": "#E9F1F4", "doctor_green": "#3BA58C", "bee_yellow": "#F7C531", "bee_black": "#2B2B2B",
    "knight": "#9EA7B3", "knight_dark": "#6A7380", "plume": "#C0392B", "astro": "#EDEFF2",
    "astro_orange": "#F07C24", "visor": "#3A6EA5", "viking_fur": "#7A5A3A", "viking_blue": "#3D5A80",
    "horn": "#EFE6D2", "clown_blue": "#2E86DE", "clown_yellow": "#FFD32A", "clown_red": "#EE2B2B",
    "clown_hair": "#FF7F11", "wizard": "#4B3F9E", "wizard_star": "#FFD700", "santa": "#D62828",
    "santa_white": "#FFFFFF", "royal": "#6A1B9A", "crown": "#F5C518", "ermine": "#F7F3EA",
    "robot": "#9AA5B1", "robot_dark": "#545E6B", "robot_light": "#6EE7F9", "alien_skin": "#8BD45E",
    "alien_suit": "#5E35B1", "punk": "#2D2D2D", "mohawk": "#E91E63", "denim": "#35507A",
    "angel": "#FAFAFF", "halo": "#FFE066", "wing": "#F0F4FF", "cap_green": "#2E7D32",
    "headphone": "#222831", "headphone_pad": "#00ADB5", "bunny": "#F3E9F1", "bunny_pink": "#F7A8C4",
    "cat": "#F29E4C", "cat_dark": "#B86B25", "golden": "#E8B923", "golden_dark": "#B8860B",
    "ghost": "#DDE6F0", "ghost_dark": "#9FB1C5", "pumpkin": "#F57C00", "pumpkin_stem": "#4E7D2F",
    "cloak": "#2C2C3A",
}


# The face atlas is drawn on the default skin's beige; a head of another colour gets a
# face material whose tint turns that beige into the head's colour.
ATLAS_BEIGE = (0.94, 0.75, 0.5)


def rgb(hex_colour):
    return [int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5)]


def face_material(skin_material):
    if skin_material == SKIN:
        return "@materials/face"
    name = skin_material.rsplit("/", 1)[-1]
    return "@materials/skins/face_" + name


def mat(name):
    if name.startswith("@"):
        return name
    if name not in COLOURS:
        raise SystemExit("make_skins: no colour for material '%s'" % name)
    return "@materials/skins/" + name


def acc(bone, name, mesh, pos, scale, material, rot=(0, 0, 0)):
    """An accessory: a mesh under a bone (positions in the bone's space; +Z is forward,
    the top of the head is at y 0.37 of the Head bone)."""
    return {"bone": bone, "name": name, "mesh": mesh, "pos": list(pos), "scale": list(scale),
            "material": material, "rot": list(rot)}


def hat_brim(material, y=0.36, r=0.5):
    return acc("Head", "Brim", "Cylinder", (0, y, 0), (r, 0.015, r), material)


SKIN = "@materials/skin"
# index, uniqueness, look name, {top, bottom, skin, arms (lower arms; default skin)},
# face cell, accessories
SKINS = [
    (11, "Common", "Farmer", {"top": "overalls", "bottom": "overalls"}, [0.75, 0], [
        hat_brim("straw", 0.36, 0.6), acc("Head", "Crown", "Cylinder", (0, 0.44, 0), (0.32, 0.08, 0.32), "straw"),
        acc("Spine", "Shirt", "Cube", (0, 0.42, 0.02), (0.46, 0.2, 0.26), "fire_red")]),
    (12, "Common", "Chef", {"top": "white", "bottom": "chef_check"}, [0.75, 0], [
        acc("Head", "Toque", "Cylinder", (0, 0.5, 0), (0.3, 0.14, 0.3), "white"),
        acc("Head", "Puff", "Sphere", (0, 0.66, 0), (0.42, 0.24, 0.42), "white"),
        acc("Spine", "Scarf", "Cylinder", (0, 0.56, 0), (0.3, 0.04, 0.3), "fire_red")]),
    (13, "Common", "Sheriff", {"top": "leather", "bottom": "denim"}, [0.75, 0], [
        hat_brim("leather_dark", 0.38, 0.62), acc("Head", "Crown", "Cylinder", (0, 0.47, 0), (0.3, 0.1, 0.3),
                                                  "leather_dark"),
        acc("Spine", "Star", "Cube", (0.1, 0.38, 0.14), (0.09, 0.09, 0.02), "@materials/gold", (0, 0, 45))]),
    (14, "Common", "Firefighter", {"top": "fire_yellow", "bottom": "fire_red"}, [0.75, 0], [
        acc("Head", "Helmet", "Sphere", (0, 0.3, -0.01), (0.44, 0.3, 0.46), "fire_red"),
        acc("Head", "Brim", "Cylinder", (0, 0.3, -0.04), (0.5, 0.015, 0.56), "fire_red"),
        acc("Spine", "Tank", "Capsule", (0, 0.3, -0.2), (0.2, 0.2, 0.16), "@materials/steel")]),
    (15, "Common", "Ninja", {"top": "ninja", "bottom": "ninja", "arms": "ninja"}, [0.5, 0], [
        acc("Head", "Hood", "Sphere", (0, 0.2, -0.02), (0.41, 0.41, 0.4), "ninja"),
        acc("Head", "Band", "Cylinder", (0, 0.28, 0), (0.42, 0.03, 0.42), "ninja_band"),
        acc("Head", "Tail", "Cube", (0.05, 0.26, -0.24), (0.05, 0.03, 0.2), "ninja_band", (30, 20, 0))]),
    (16, "Common", "Pirate", {"top": "pirate_red", "bottom": "pirate_black"}, [0.5, 0.25], [
        acc("Head", "Hat", "Cylinder", (0, 0.4, 0), (0.6, 0.05, 0.36), "pirate_black"),
        acc("Head", "HatTop", "Sphere", (0, 0.44, 0), (0.42, 0.18, 0.3), "pirate_black"),
        acc("Head", "Patch", "Cube", (0.07, 0.2, 0.19), (0.09, 0.07, 0.02), "pirate_black"),
        acc("Hips", "Sash", "Cube", (0, 0.06, 0), (0.42, 0.07, 0.27), "@materials/gold")]),
    (17, "Common", "Doctor", {"top": "doctor", "bottom": "doctor_green"}, [0.75, 0], [
        acc("Head", "Cap", "Sphere", (0, 0.32, 0), (0.4, 0.16, 0.4), "doctor_green"),
        acc("Spine", "Mirror", "Cylinder", (0, 0.1, 0.14), (0.1, 0.01, 0.1), "@materials/steel", (90, 0, 0)),
        acc("Head", "Mirror", "Cylinder", (0, 0.33, 0.2), (0.1, 0.01, 0.1), "@materials/steel", (90, 0, 0))]),
    (18, "Common", "Bee", {"top": "bee_yellow", "bottom": "bee_black"}, [0.25, 0], [
        acc("Spine", "Stripe1", "Cube", (0, 0.16, 0), (0.46, 0.07, 0.28), "bee_black"),
        acc("Spine", "Stripe2", "Cube", (0, 0.34, 0), (0.46, 0.07, 0.28), "bee_black"),
        acc("Spine", "LeftWing", "Sphere", (-0.16, 0.4, -0.2), (0.28, 0.4, 0.04), "wing", (0, 20, -25)),
        acc("Spine", "RightWing", "Sphere", (0.16, 0.4, -0.2), (0.28, 0.4, 0.04), "wing", (0, -20, 25)),
        acc("Head", "LeftFeeler", "Cylinder", (-0.08, 0.44, 0.04), (0.02, 0.1, 0.02), "bee_black", (0, 0, 20)),
        acc("Head", "RightFeeler", "Cylinder", (0.08, 0.44, 0.04), (0.02, 0.1, 0.02), "bee_black", (0, 0, -20)),
        acc("Head", "LeftTip", "Sphere", (-0.12, 0.54, 0.04), (0.06, 0.06, 0.06), "bee_black"),
        acc("Head", "RightTip", "Sphere", (0.12, 0.54, 0.04), (0.06, 0.06, 0.06), "bee_black")]),
    (20, "Common", "Knight", {"top": "knight", "bottom": "knight_dark", "arms": "knight"}, [0.5, 0.75], [
        acc("Head", "Helm", "Cylinder", (0, 0.22, 0), (0.42, 0.22, 0.42), "knight"),
        acc("Head", "Dome", "Sphere", (0, 0.42, 0), (0.42, 0.2, 0.42), "knight"),
        acc("Head", "Slit", "Cube", (0, 0.24, 0.21), (0.3, 0.04, 0.02), "knight_dark"),
        acc("Head", "Plume", "Capsule", (0, 0.58, -0.02), (0.08, 0.12, 0.2), "plume", (20, 0, 0)),
        acc("LeftLowerArm", "Shield", "Cube", (-0.08, -0.16, 0), (0.03, 0.34, 0.26), "plume")]),
    (21, "Common", "Astronaut", {"top": "astro", "bottom": "astro", "arms": "astro"}, [0.75, 0], [
        acc("Head", "Dome", "Sphere", (0, 0.19, 0), (0.5, 0.5, 0.5), "@materials/demo_glass"),
        acc("Head", "Collar", "Cylinder", (0, -0.04, 0), (0.42, 0.04, 0.42), "astro_orange"),
        acc("Spine", "Pack", "Cube", (0, 0.3, -0.2), (0.36, 0.44, 0.14), "astro"),
        acc("Spine", "Badge", "Cube", (-0.1, 0.4, 0.135), (0.1, 0.07, 0.01), "astro_orange")]),
    (22, "Common", "Viking", {"top": "viking_fur", "bottom": "viking_blue"}, [0.5, 0.25], [
        acc("Head", "Helm", "Sphere", (0, 0.3, 0), (0.42, 0.26, 0.42), "@materials/steel"),
        acc("Head", "LeftHorn", "Cone", (-0.24, 0.4, 0), (0.08, 0.22, 0.08), "horn", (0, 0, 50)),
        acc("Head", "RightHorn", "Cone", (0.24, 0.4, 0), (0.08, 0.22, 0.08), "horn", (0, 0, -50)),
        acc("Head", "Beard", "Sphere", (0, 0.04, 0.14), (0.3, 0.22, 0.16), "clown_hair")]),
    (23, "Common", "Clown", {"top": "clown_blue", "bottom": "clown_yellow"}, [0, 0], [
        acc("Head", "Nose", "Sphere", (0, 0.18, 0.2), (0.09, 0.09, 0.09), "clown_red"),
        acc("Head", "LeftHair", "Sphere", (-0.2, 0.24, -0.02), (0.16, 0.18, 0.2), "clown_hair"),
        acc("Head", "RightHair", "Sphere", (0.2, 0.24, -0.02), (0.16, 0.18, 0.2), "clown_hair"),
        acc("Spine", "Button1", "Sphere", (0, 0.42, 0.13), (0.07, 0.07, 0.03), "clown_red"),
        acc("Spine", "Button2", "Sphere", (0, 0.24, 0.13), (0.07, 0.07, 0.03), "clown_yellow"),
        acc("Spine", "Ruff", "Cylinder", (0, 0.57, 0), (0.36, 0.04, 0.36), "white")]),
    (24, "Common", "Wizard", {"top": "wizard", "bottom": "wizard", "arms": "wizard"}, [0.25, 0.25], [
        hat_brim("wizard", 0.36, 0.56),
        acc("Head", "Hat", "Cone", (0, 0.62, 0), (0.4, 0.5, 0.4), "wizard"),
        acc("Head", "Star", "Sphere", (0.08, 0.58, 0.14), (0.07, 0.07, 0.03), "wizard_star"),
        acc("Head", "Beard", "Cone", (0, 0.02, 0.13), (0.26, 0.3, 0.14), "white", (180, 0, 0))]),
    (25, "Common", "Santa", {"top": "santa", "bottom": "santa"}, [0.75, 0], [
        acc("Head", "Hat", "Cone", (0, 0.56, -0.03), (0.38, 0.4, 0.38), "santa", (-15, 0, 0)),
        acc("Head", "Trim", "Cylinder", (0, 0.37, 0), (0.42, 0.04, 0.42), "santa_white"),
        acc("Head", "Pom", "Sphere", (0, 0.74, -0.1), (0.1, 0.1, 0.1), "santa_white"),
        acc("Head", "Beard", "Sphere", (0, 0.04, 0.13), (0.34, 0.26, 0.18), "santa_white"),
        acc("Hips", "Belt", "Cube", (0, 0.04, 0), (0.42, 0.07, 0.27), "pirate_black")]),
    (30, "PrizeMachine", "King", {"top": "royal", "bottom": "royal"}, [0.75, 0], [
        acc("Head", "Crown", "Cylinder", (0, 0.42, 0), (0.34, 0.07, 0.34), "crown"),
        acc("Head", "Spike1", "Cone", (0, 0.52, 0.15), (0.08, 0.12, 0.08), "crown"),
        acc("Head", "Spike2", "Cone", (0.14, 0.52, -0.06), (0.08, 0.12, 0.08), "crown"),
        acc("Head", "Spike3", "Cone", (-0.14, 0.52, -0.06), (0.08, 0.12, 0.08), "crown"),
        acc("Spine", "Cape", "Cube", (0, 0.22, -0.16), (0.54, 0.7, 0.03), "plume", (-8, 0, 0)),
        acc("Spine", "Ermine", "Cylinder", (0, 0.56, 0), (0.46, 0.05, 0.34), "ermine")]),
    (31, "PrizeMachine", "Robot", {"top": "robot", "bottom": "robot_dark", "skin": "robot", "arms": "robot_dark"},
     [0.5, 0.5], [
        acc("Head", "Visor", "Cube", (0, 0.22, 0.16), (0.3, 0.08, 0.08), "robot_light"),
        acc("Head", "Antenna", "Cylinder", (0, 0.45, 0), (0.025, 0.1, 0.025), "robot_dark"),
        acc("Head", "Bulb", "Sphere", (0, 0.56, 0), (0.08, 0.08, 0.08), "clown_red"),
        acc("Head", "LeftBolt", "Cylinder", (-0.2, 0.18, 0), (0.07, 0.03, 0.07), "robot_dark", (0, 0, 90)),
        acc("Head", "RightBolt", "Cylinder", (0.2, 0.18, 0), (0.07, 0.03, 0.07), "robot_dark", (0, 0, 90)),
        acc("Spine", "Panel", "Cube", (0, 0.3, 0.135), (0.26, 0.2, 0.01), "robot_light")]),
    (32, "PrizeMachine", "Alien", {"top": "alien_suit", "bottom": "alien_suit", "skin": "alien_skin"}, [0.25, 0.5], [
        acc("Head", "LeftStalk", "Cylinder", (-0.09, 0.46, 0), (0.025, 0.1, 0.025), "alien_skin", (0, 0, 15)),
        acc("Head", "RightStalk", "Cylinder", (0.09, 0.46, 0), (0.025, 0.1, 0.025), "alien_skin", (0, 0, -15)),
        acc("Head", "LeftEye", "Sphere", (-0.13, 0.57, 0), (0.09, 0.09, 0.09), "white"),
        acc("Head", "RightEye", "Sphere", (0.13, 0.57, 0), (0.09, 0.09, 0.09), "white"),
        acc("Spine", "Belt", "Cylinder", (0, 0.06, 0), (0.48, 0.03, 0.3), "robot_light")]),
    (33, "PrizeMachine", "Punk", {"top": "punk", "bottom": "denim"}, [0.5, 0.25], [
        acc("Head", "Mohawk1", "Cone", (0, 0.42, 0.12), (0.06, 0.16, 0.08), "mohawk"),
        acc("Head", "Mohawk2", "Cone", (0, 0.46, 0.0), (0.06, 0.2, 0.08), "mohawk"),
        acc("Head", "Mohawk3", "Cone", (0, 0.42, -0.12), (0.06, 0.16, 0.08), "mohawk"),
        acc("Head", "Shades", "Cube", (0, 0.22, 0.19), (0.3, 0.06, 0.02), "pirate_black"),
        acc("Spine", "Stud1", "Sphere", (-0.15, 0.5, 0.12), (0.05, 0.05, 0.05), "@materials/steel"),
        acc("Spine", "Stud2", "Sphere", (0.15, 0.5, 0.12), (0.05, 0.05, 0.05), "@materials/steel")]),
    (34, "PrizeMachine", "Angel", {"top": "angel", "bottom": "angel"}, [0.75, 0.25], [
        acc("Head", "Halo", "Cylinder", (0, 0.5, 0), (0.34, 0.015, 0.34), "halo"),
        acc("Spine", "LeftWing", "Sphere", (-0.2, 0.36, -0.18), (0.4, 0.5, 0.05), "wing", (0, 25, -30)),
        acc("Spine", "RightWing", "Sphere", (0.2, 0.36, -0.18), (0.4, 0.5, 0.05), "wing", (0, -25, 30))]),
    (40, "Accumulation", "Hiker", {"top": "@materials/shirt_green"}, [0.75, 0], [
        acc("Head", "Cap", "Sphere", (0, 0.31, 0), (0.4, 0.18, 0.4), "cap_green"),
        acc("Head", "Visor", "Cube", (0, 0.3, 0.2), (0.3, 0.02, 0.16), "cap_green"),
        acc("Spine", "Pack", "Cube", (0, 0.3, -0.22), (0.34, 0.42, 0.18), "leather")]),
    (41, "Accumulation", "Listener", {"top": "@materials/shirt_blue"}, [0.75, 0], [
        acc("Head", "Band", "Cube", (0, 0.385, 0), (0.4, 0.04, 0.07), "headphone"),
        acc("Head", "LeftArc", "Cube", (-0.2, 0.3, 0), (0.035, 0.18, 0.07), "headphone"),
        acc("Head", "RightArc", "Cube", (0.2, 0.3, 0), (0.035, 0.18, 0.07), "headphone"),
        acc("Head", "LeftPad", "Cylinder", (-0.2, 0.18, 0), (0.13, 0.04, 0.13), "headphone_pad", (0, 0, 90)),
        acc("Head", "RightPad", "Cylinder", (0.2, 0.18, 0), (0.13, 0.04, 0.13), "headphone_pad", (0, 0, 90))]),
    (42, "Accumulation", "Bunny", {"top": "bunny", "bottom": "bunny", "skin": "bunny"}, [0, 0.25], [
        acc("Head", "LeftEar", "Capsule", (-0.08, 0.52, 0), (0.08, 0.16, 0.05), "bunny", (0, 0, 10)),
        acc("Head", "RightEar", "Capsule", (0.08, 0.52, 0), (0.08, 0.16, 0.05), "bunny", (0, 0, -10)),
        acc("Head", "LeftInner", "Capsule", (-0.08, 0.52, 0.02), (0.04, 0.12, 0.03), "bunny_pink", (0, 0, 10)),
        acc("Head", "RightInner", "Capsule", (0.08, 0.52, 0.02), (0.04, 0.12, 0.03), "bunny_pink", (0, 0, -10)),
        acc("Hips", "Tail", "Sphere", (0, 0.02, -0.16), (0.12, 0.12, 0.12), "white")]),
    (43, "Accumulation", "Cat", {"top": "cat", "bottom": "cat_dark", "skin": "cat"}, [0.25, 0.25], [
        acc("Head", "LeftEar", "Cone", (-0.11, 0.4, 0), (0.12, 0.14, 0.06), "cat_dark", (0, 0, 15)),
        acc("Head", "RightEar", "Cone", (0.11, 0.4, 0), (0.12, 0.14, 0.06), "cat_dark", (0, 0, -15)),
        acc("Hips", "Tail", "Capsule", (0, 0.12, -0.24), (0.05, 0.22, 0.05), "cat_dark", (-40, 0, 0))]),
    (50, "SurpriseChest", "Golden", {"top": "golden", "bottom": "golden_dark", "skin": "golden",
                                     "arms": "golden"}, [0.75, 0], [
        acc("Head", "Halo", "Cylinder", (0, 0.46, 0), (0.3, 0.02, 0.3), "golden_dark"),
        acc("Spine", "Medal", "Cylinder", (0, 0.4, 0.14), (0.12, 0.01, 0.12), "golden_dark", (90, 0, 0))]),
    (51, "SurpriseChest", "Ghost", {"top": "ghost", "bottom": "ghost", "skin": "ghost", "arms": "ghost"},
     [0, 0.5], [
        acc("Spine", "Sheet", "Cone", (0, 0.1, 0), (0.62, 0.9, 0.5), "ghost"),
        acc("Head", "Chain", "Cylinder", (0, -0.02, 0), (0.36, 0.03, 0.36), "ghost_dark")]),
    (52, "SurpriseChest", "Pumpkin", {"top": "cloak", "bottom": "cloak", "skin": "pumpkin"}, [0.5, 0.5], [
        acc("Head", "Stem", "Cylinder", (0, 0.42, 0), (0.05, 0.06, 0.05), "pumpkin_stem"),
        acc("Head", "Leaf", "Sphere", (0.07, 0.42, 0), (0.12, 0.02, 0.07), "pumpkin_stem", (0, 30, 0)),
        acc("Spine", "Cloak", "Cube", (0, 0.24, -0.16), (0.52, 0.68, 0.03), "cloak", (-8, 0, 0))]),
]


def dumps(o, ind=0):
    return mc.dumps(o, ind)


def read_json(rel):
    with open(os.path.join(ROOT, rel)) as f:
        return json.loads(re.sub(r"^\s*//.*$", "", f.read(), flags=re.M))


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def rig(look, accessories):
    """The rig written out whole, in the look's materials, with its accessories."""
    materials = {"top": mat(look.get("top", "@materials/player_suit")),
                 "bottom": mat(look.get("bottom", "@materials/trousers")),
                 "skin": mat(look.get("skin", SKIN))}
    arms = mat(look["arms"]) if "arms" in look else materials["skin"]

    def bone(name):
        obj = mc.bone_object(name)
        key = mc.BY_NAME[name][6]
        renderer = obj["children"][0]["components"][0]["fields"]
        if key == "head":
            renderer["sharedMaterial"] = materials["skin"]
            renderer["subMaterials"] = [face_material(materials["skin"])]
        elif name.endswith("LowerArm"):
            renderer["sharedMaterial"] = arms
        else:
            renderer["sharedMaterial"] = materials[key]
        return obj

    # bone_object builds the subtree; walk it again to put materials and accessories on.
    def dress(obj):
        name = obj["name"]
        if name in mc.BY_NAME:
            dressed = bone(name)
            obj["children"][0] = dressed["children"][0]
            for a in accessories:
                if a["bone"] == name:
                    o = {"name": a["name"], "position": a["pos"], "scale": a["scale"],
                         "components": [{"type": "MeshRenderer", "fields": {"mesh": a["mesh"],
                                                                           "sharedMaterial": mat(a["material"])}}]}
                    if any(a["rot"]):
                        o["rotation"] = a["rot"]
                    obj["children"].append(o)
        for child in obj.get("children", [])[1:]:
            dress(child)
        return obj

    for a in accessories:
        if a["bone"] not in mc.BY_NAME:
            raise SystemExit("make_skins: accessory %s on unknown bone %s" % (a["name"], a["bone"]))
    return {"id": "rig", "name": "Model", "children": [dress(mc.bone_object("Hips"))]}


def player_template(index, name, look, face, accessories, base):
    root = json.loads(json.dumps(base["root"]))
    root["name"] = "Player_%d" % index
    root["children"] = [rig(look, accessories)] + [c for c in root["children"] if c.get("name") != "Model"]
    for c in root["components"]:
        if c["type"] == "FaceData":
            c["fields"]["DefaultFace"] = face
    return {"root": root}


def preview_template(index, look, face, accessories):
    return {"root": {"id": "preview", "name": "SkinPreview_%d" % index, "components": [
        {"type": "Animator", "fields": {"controller": "@anim/player_controller", "humanBones": mc.bone_map()}},
        {"type": "FaceData", "fields": {"SkinnedMeshRenderer": "#rig/Hips/Spine/Head/Mesh", "DefaultFace": face}}],
        "children": [rig(look, accessories)]}}


def icon(index, state):
    rel = "sprites/skins/skin_%d_%s" % (index, state)
    return "@" + rel if os.path.exists(os.path.join(ROOT, "assets", rel + ".png")) else None


def main():
    base = read_json("assets/templates/player/Player_10.json")
    for name, colour in COLOURS.items():
        write("assets/materials/skins/%s.json" % name,
              json.dumps({"type": "Material", "fields": {"name": "skin_" + name, "color": colour}}) + "\n")
    for look in {look.get("skin") for _, _, _, look, _, _ in SKINS if look.get("skin")}:
        tint = [round(min(2.0, c / b), 3) for c, b in zip(rgb(COLOURS[look]), ATLAS_BEIGE)] + [1]
        write("assets/materials/skins/face_%s.json" % look,
              json.dumps({"type": "Material", "fields": {
                  "name": "skin_face_" + look, "color": tint, "mainTexture": "@textures/face_atlas",
                  "mainTextureScale": [0.25, 0.25]}}) + "\n")
    seen = set()
    records = [{"Index": 10, "Uniqueness": "Common", "SkinTemplate": "@templates/player/Player_10",
                "SkinPreviewTemplate": "@templates/player/SkinPreview_10",
                "IconLocked": icon(10, "locked"), "IconUnlocked": icon(10, "unlocked")}]
    for index, uniqueness, name, look, face, accessories in SKINS:
        if index in seen or index < 10:
            raise SystemExit("make_skins: index %d repeated or below 10" % index)
        seen.add(index)
        write("assets/templates/player/Player_%d.json" % index,
              "// Skin %d, %s (%s): the player on the rig in this look (written by tools/make_skins.py).\n"
              % (index, name, uniqueness) + dumps(player_template(index, name, look, face, accessories, base)) + "\n")
        write("assets/templates/player/SkinPreview_%d.json" % index,
              "// Skin %d, %s, on the skins window's preview stage (written by tools/make_skins.py).\n"
              % (index, name) + dumps(preview_template(index, look, face, accessories)) + "\n")
        records.append({"Index": index, "Uniqueness": uniqueness,
                        "SkinTemplate": "@templates/player/Player_%d" % index,
                        "SkinPreviewTemplate": "@templates/player/SkinPreview_%d" % index,
                        "IconLocked": icon(index, "locked"), "IconUnlocked": icon(index, "unlocked")})
    head = ("// The skin catalogue (written by tools/make_skins.py; edit the script). Pages of the skins\n"
            "// window by tens: 10-18 and 20-25 are bought with coins, 30-34 come from the prize\n"
            "// machine, 40-43 from the accumulation bar, 50-52 from surprise chests.\n")
    body = {"type": "SkinsConfigurationPreset", "fields": {"name": "skins_preset", "Skins": records}}
    write("assets/config/skins_preset.json", head + dumps(body) + "\n")
    print("make_skins: %d skins" % len(records))


if __name__ == "__main__":
    main()
