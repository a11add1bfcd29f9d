#!/usr/bin/env python3
"""Writes the character templates that wear the humanoid rig: the player (skin 10), the
shared citizen and enemy, and the dressed townsfolk and raiders. Run from the repository
root after make_characters.py."""
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_characters as mc

def dumps(o, ind=0):
    one = json.dumps(o)
    if len(one) + ind <= 110 or not isinstance(o, (dict, list)):
        return one
    pad = " " * (ind + 2)
    if isinstance(o, dict):
        items = [pad + json.dumps(k) + ": " + dumps(v, ind + 2) for k, v in o.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * ind + "}"
    items = [pad + dumps(v, ind + 2) for v in o]
    return "[\n" + ",\n".join(items) + "\n" + " " * ind + "]"

bones = mc.bone_map()
skin = "@materials/skin"
face = "@materials/face"

# Player
player = {"root": {
    "id": "player", "name": "Player_10", "tag": "Player", "layer": 8,
    "components": [
        {"type": "Rigidbody", "fields": {"mass": 1, "constraints": ["FreezeRotation"]}},
        {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.4, "height": 1.8, "direction": 1}},
        {"type": "Animator", "fields": {"controller": "@anim/player_controller", "humanBones": bones}},
        {"type": "PlayerAnimHelper"},
        {"type": "PlayerController", "fields": {
            "_moveSpeed": 5, "_moveSpeedHandleObj": 8, "_playerAnimator": "#player", "_playerBody": "#player",
            "_collectibleTypes": ["Vertical", "Large", "Small", "Animal"],
            "_collectibleRoots": ["#holdVertical", "#holdLarge", "#holdSmall", "#holdAnimal"],
            "_arrowObj": "#arrow", "_arrowMesh": "#arrow/Model",
            "_arrowTargetMaterial": "@materials/flag_yellow", "_arrowGoalMaterial": "@materials/arrow_goal"}},
        {"type": "FaceData", "fields": {"SkinnedMeshRenderer": "#face", "DefaultFace": [0.75, 0]}},
    ],
    "children": [
        {"instance": "templates/parts/HumanRig", "name": "Model",
         "overrides": mc.material_overrides({"top": "@materials/player_suit", "bottom": "@materials/trousers", "skin": skin, "face": face}, on_rig=True)},
        {"name": "HoldPoints", "children": [
            {"id": "holdVertical", "name": "HoldVertical", "position": [0, 0.7, 0.6]},
            {"id": "holdLarge", "name": "HoldLarge", "position": [0, 1.9, 0.2]},
            {"id": "holdSmall", "name": "HoldSmall", "position": [0, 1.0, 0.55]},
            {"id": "holdAnimal", "name": "HoldAnimal", "position": [0, 1.3, 0.5]}]},
        {"instance": "templates/level/TargetArrow", "id": "arrow", "position": [0, 2.5, 0]},
    ]}}
# the FaceData renderer: the head mesh inside the rig instance
player["root"]["components"][-1]["fields"]["SkinnedMeshRenderer"] = "#rig/" + mc.path_of("Head")[len("Model/"):] + "/Mesh"
player["root"]["children"][0]["id"] = "rig"
open("assets/templates/player/Player_10.json", "w").write(
    "// The player character in the default skin (10). The body is dynamic with its\n"
    "// rotation frozen: walking moves it with MovePosition, so walls stop it, and turning\n"
    "// goes through MoveRotation. Layer 8 (Player) does not collide with the thrown\n"
    "// boulder (layer 10), which leaves the hold point inside this capsule.\n"
    "// The look is the humanoid rig under \"Model\" in the red suit; the animator's clips\n"
    "// turn its limbs, and the capsule stays the body the physics sees.\n" + dumps(player) + "\n")

def citizen_template():
    return {"root": {
        "id": "citizen", "name": "Citizen", "layer": 9,
        "components": [
            {"type": "Animator", "fields": {"controller": "@anim/citizen_controller", "humanBones": bones}},
            {"type": "CitizenController", "fields": {
                "_characterAnimator": "#citizen",
                "_characterEmotesType": ["Party", "Cold", "Pounting", "Crying", "Screaming", "Starving"],
                "_characterEmotes": ["#party", "#cold", "#pounting", "#crying", "#screaming", "#starving"],
                "_effectAppear": "#appear"}},
            {"type": "FaceData", "fields": {"SkinnedMeshRenderer": "#rig/Hips/Spine/Head/Mesh", "Random": True}},
            {"type": "CharacterRagdoll", "fields": {"_animator": "#citizen"}},
        ],
        "children": [
            {"instance": "templates/parts/HumanRig", "id": "rig", "name": "Model", "scale": 0.92},
            {"name": "Emotes", "position": [0, 2.2, 0], "children": [
                {"id": "party", "name": "Party", "active": False},
                {"id": "cold", "name": "Cold", "active": False},
                {"id": "pounting", "name": "Pounting", "active": False},
                {"id": "crying", "name": "Crying", "active": False},
                {"id": "screaming", "name": "Screaming", "active": False},
                {"id": "starving", "name": "Starving", "active": False}]},
            {"id": "appear", "name": "AppearEffect", "active": False},
        ]}}
open("assets/templates/level/Citizen.json", "w").write(
    "// A townsman on the humanoid rig with his six emote bubbles (one shown at a time) and\n"
    "// the effect shown when he appears at a level's finish. Levels add the movement they\n"
    "// need (AiMoveToLocation, ChaoticCitizenMovement, BurnedCitizenController) to\n"
    "// instances. He falls as a ragdoll when he dies (CharacterRagdoll).\n" + dumps(citizen_template()) + "\n")

enemy = {"root": {
    "id": "enemy", "name": "Enemy", "layer": 9,
    "components": [
        {"type": "Animator", "fields": {"controller": "@anim/enemy_controller", "humanBones": bones}},
        {"type": "CitizenController", "fields": {"_characterAnimator": "#enemy"}},
        {"type": "FaceData", "fields": {"SkinnedMeshRenderer": "#rig/Hips/Spine/Head/Mesh", "DefaultFace": [0.5, 0.75]}},
        {"type": "CharacterRagdoll", "fields": {"_animator": "#enemy"}},
    ],
    "children": [{"instance": "templates/parts/HumanRig", "id": "rig", "name": "Model"}]}}
open("assets/templates/level/Enemy.json", "w").write(
    "// One armed enemy of a marching group on the humanoid rig; the spear is held at the\n"
    "// right hand's Held point. It shows no emote of its own (the group has one) and falls\n"
    "// as a ragdoll when it dies.\n" + dumps(enemy) + "\n")

townsfolk = {"root": {"instance": "templates/level/Citizen", "name": "Citizen", "overrides":
    mc.material_overrides({"top": "@materials/shirt_blue", "bottom": "@materials/trousers", "skin": skin, "face": face}) + [
    {"path": "Emotes/" + e, "scale": 0.45, "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "sharedMaterial": "@materials/emote_" + e.lower()}}]}
    for e in ["Party", "Cold", "Pounting", "Crying", "Screaming", "Starving"]] + [
    {"path": "AppearEffect", "scale": [1.4, 0.03, 1.4], "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "sharedMaterial": "@materials/sparkle"}}]},
    {"path": "", "component": "FaceData", "fields": {}} if False else None]}}
townsfolk["root"]["overrides"] = [o for o in townsfolk["root"]["overrides"] if o]
open("assets/templates/parts/Townsfolk.json", "w").write(
    "// A townsman with his look: the shared citizen's rig in a blue shirt with a random face from\n"
    "// the face atlas, six coloured emote bubbles and the sparkle of his appearance.\n"
    "// Levels use it wherever they would use the shared template; ids and paths inside are the same.\n"
    + dumps(townsfolk) + "\n")

held = mc.path_of("RightLowerArm") + "/Held"
raid = []
for e in ("Enemy1", "Enemy2", "Enemy3"):
    raid += mc.material_overrides({"top": "@materials/raider", "bottom": "@materials/trousers_dark", "skin": skin, "face": face}, e + "/")
    raid.append({"path": e + "/" + held, "position": [0, -0.05, 0.1], "rotation": [90, 0, 0], "scale": [0.07, 1.4, 0.07],
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "sharedMaterial": "@materials/steel"}}]})
raid.append({"path": "Emote", "scale": 0.5, "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "sharedMaterial": "@materials/emote_screaming"}}]})
open("assets/templates/parts/RaiderGroup.json", "w").write(
    "// The raiders with their look: the shared enemy group, each raider on the humanoid rig in red with a spear\n"
    "// in his right hand, and the group's war cry over them.\n"
    "// Levels use it wherever they would use the shared template; ids and paths inside are the same.\n"
    + dumps({"root": {"instance": "templates/level/EnemyGroup", "name": "EnemyGroup", "overrides": raid}}) + "\n")


# ---- demo scenes: palvo --scene characters_demo | ragdoll_demo | drag_drop_demo ----

def camera(position, rotation, fov=50):
    return {"name": "Main Camera", "tag": "MainCamera", "position": position, "rotation": rotation,
            "components": [{"type": "Camera", "fields": {"backgroundColor": "#8EC5E8", "fieldOfView": fov,
                                                          "nearClipPlane": 0.3, "farClipPlane": 100}}]}


SUN = {"name": "Sun", "rotation": [50, -30, 0],
       "components": [{"type": "Light", "fields": {"color": "#FFF6E8", "intensity": 1}}]}
GROUND = {"name": "Ground", "position": [0, 0, 0], "components": [
    {"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [60, 1, 60]}}], "children": [
    {"name": "Grass", "scale": [3, 1, 3], "components": [{"type": "MeshRenderer", "fields": {"mesh": "Plane", "sharedMaterial": "@materials/grass"}}]}]}
SETTINGS = {"ambientLight": [0.45, 0.45, 0.5]}


def character(name, controller, materials, position, rotation=0, extra=None, weapon=False, rig_scale=1):
    comps = [{"type": "Animator", "fields": {"controller": controller, "humanBones": bones}},
             {"type": "FaceData", "fields": {"SkinnedMeshRenderer": "#" + name + "Rig/Hips/Spine/Head/Mesh",
                                             "DefaultFace": materials.get("faceCell", [0, 0])}}]
    comps += extra or []
    overrides = mc.material_overrides(materials, on_rig=True)
    if weapon:
        overrides.append({"path": mc.path_of("RightLowerArm")[len("Model/"):] + "/Held", "position": [0, -0.05, 0.1],
                          "rotation": [90, 0, 0], "scale": [0.07, 1.4, 0.07],
                          "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "sharedMaterial": "@materials/steel"}}]})
    return {"id": name, "name": name, "position": position, "rotation": [0, rotation, 0], "components": comps,
            "children": [{"instance": "templates/parts/HumanRig", "id": name + "Rig", "name": "Model", "scale": rig_scale,
                          "overrides": overrides}]}


PLAYER_LOOK = {"top": "@materials/player_suit", "bottom": "@materials/trousers", "skin": skin, "face": face, "faceCell": [0.75, 0]}
TOWNS_LOOK = {"top": "@materials/shirt_green", "bottom": "@materials/trousers", "skin": skin, "face": face, "faceCell": [0.75, 0.25]}
RAIDER_LOOK = {"top": "@materials/raider", "bottom": "@materials/trousers_dark", "skin": skin, "face": face, "faceCell": [0.5, 0.75]}


def scene(rel, comment, objects):
    body = {"settings": SETTINGS, "objects": objects}
    open(rel, "w").write("// " + comment + "\n" + dumps(body) + "\n")


# Every pose side by side; the drive protocol plays states by path (Walker, Carrier, ...).
scene("assets/scenes/characters_demo.json",
      "The characters' poses side by side (written by tools/make_character_templates.py): palvo --scene "
      "characters_demo. The drive protocol plays their states: {\"cmd\": \"call\", \"path\": \"Walker\", "
      "\"component\": \"Animator\", \"op\": \"Play\", \"args\": [\"Walk\"]}.",
      [camera([0, 5, -10.5], [18, 0, 0], 45), SUN, GROUND,
       character("Walker", "@anim/player_controller", PLAYER_LOOK, [-1.2, 0, -1.5], 200),
       character("Carrier", "@anim/player_controller", PLAYER_LOOK, [1.2, 0, -1.5], 160),
       character("Cheerer", "@anim/citizen_controller", TOWNS_LOOK, [-1.3, 0, 1.5], 180, rig_scale=0.92),
       character("Raider", "@anim/enemy_controller", RAIDER_LOOK, [1.3, 0, 1.5], 210, weapon=True),
       character("Faller", "@anim/citizen_controller", TOWNS_LOOK, [0, 0, 4.5], 150,
                 [{"type": "CharacterRagdoll", "fields": {"_animator": "#Faller"}}], rig_scale=0.92)])

scene("assets/scenes/ragdoll_demo.json",
      "The ragdoll switch (written by tools/make_character_templates.py): palvo --scene ragdoll_demo; key 1 lets "
      "the townsman fall, key 2 gives him back to his animator.",
      [camera([0, 3.5, -6], [20, 0, 0], 50), SUN, GROUND,
       character("Townsman", "@anim/citizen_controller", TOWNS_LOOK, [0, 0, 0], 180,
                 [{"type": "CharacterRagdoll", "fields": {"_animator": "#Townsman", "_prepareOnAwake": True}},
                  {"type": "HumanRagdollExample", "fields": {"Animator": "#Townsman"}}], rig_scale=0.92)])


def crate(name, position, material):
    return {"name": name, "layer": 12, "position": position, "components": [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "Rigidbody", "fields": {"mass": 2}},
        {"type": "MeshRenderer", "fields": {"mesh": "Cube", "sharedMaterial": material}}]}


scene("assets/scenes/drag_drop_demo.json",
      "Drag and drop (written by tools/make_character_templates.py): palvo --scene drag_drop_demo; press a "
      "crate, drag it over the field on a plane 3 units up, let go to throw it. Key 1 builds the dragging again. "
      "The crates are on the DragDrop layer; the stone is not and stays put.",
      [camera([0, 12, -9], [55, 0, 0], 50), SUN, GROUND,
       {"name": "DragAndDrop", "components": [{"type": "DragAndDropHandlerExample"}]},
       crate("Crate1", [-2, 0.5, 0], "@materials/wood"), crate("Crate2", [0, 0.5, 1], "@materials/demo_crate"),
       crate("Crate3", [2, 0.5, -1], "@materials/wood_dark"),
       {"name": "Stone", "position": [0, 0.5, -3], "components": [
           {"type": "BoxCollider", "fields": {"size": [1.5, 1, 1.5]}},
           {"type": "MeshRenderer", "fields": {"mesh": "Cube", "sharedMaterial": "@materials/stone"}}]}])


# The default skin on the skins window's preview stage: the rig in the suit, idling.
preview = {"root": {"id": "preview", "name": "SkinPreview_10", "components": [
    {"type": "Animator", "fields": {"controller": "@anim/player_controller", "humanBones": bones}},
    {"type": "FaceData", "fields": {"SkinnedMeshRenderer": "#rig/Hips/Spine/Head/Mesh", "DefaultFace": [0.75, 0]}}],
    "children": [{"instance": "templates/parts/HumanRig", "id": "rig", "name": "Model",
                  "overrides": mc.material_overrides({"top": "@materials/player_suit", "bottom": "@materials/trousers",
                                                      "skin": skin, "face": face}, on_rig=True)}]}}
open("assets/templates/player/SkinPreview_10.json", "w").write(
    "// The default skin's model on the skins window's preview stage (written by\n"
    "// tools/make_character_templates.py): the player's rig and look, idling.\n" + dumps(preview) + "\n")

# The other skins (40 and 41 among them) are written by tools/make_skins.py.
