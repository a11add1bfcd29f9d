#!/usr/bin/env python3
"""Writes the jointed humanoid rig (assets/templates/parts/HumanRig.json) and the limb
clips of the player, townsfolk and raiders (assets/anim/*.json).

The rig's bones are empty transforms that the clips turn; each carries its look in a
"Mesh" child (so a bone's scale never reaches its children) and, for falling as a
ragdoll, a collider and a joint that stay off until the character falls. Run it from the
repository root after changing a pose; the files it writes are checked in.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetjson import ROOT, dumps, write  # noqa: E402

# name, parent, local position, mesh, mesh position, mesh scale, material key,
# collider, joint (kind, axis, limits)
BONES = [
    ("Hips", None, [0, 0.85, 0], "Cube", [0, 0, 0], [0.4, 0.2, 0.25], "bottom",
     {"type": "BoxCollider", "fields": {"size": [0.4, 0.2, 0.25]}}, None),
    ("Spine", "Hips", [0, 0.08, 0], "Cube", [0, 0.28, 0], [0.44, 0.56, 0.26], "top",
     {"type": "BoxCollider", "fields": {"center": [0, 0.28, 0], "size": [0.44, 0.56, 0.26]}},
     ("ConeTwistJoint", {"axis": [0, 1, 0], "secondaryAxis": [1, 0, 0], "swingSpanY": 25, "swingSpanZ": 25, "twistSpan": 15})),
    ("Head", "Spine", [0, 0.58, 0], "Head", [0, 0.18, 0], [0.38, 0.38, 0.38], "head",
     {"type": "SphereCollider", "fields": {"center": [0, 0.18, 0], "radius": 0.19}},
     ("ConeTwistJoint", {"axis": [0, 1, 0], "secondaryAxis": [1, 0, 0], "swingSpanY": 30, "swingSpanZ": 30, "twistSpan": 30})),
]
for side, x in (("Left", -1), ("Right", 1)):
    BONES += [
        (side + "UpperArm", "Spine", [0.28 * x, 0.52, 0], "Capsule", [0, -0.15, 0], [0.13, 0.15, 0.13], "top",
         {"type": "CapsuleCollider", "fields": {"center": [0, -0.15, 0], "radius": 0.065, "height": 0.3, "direction": 1}},
         ("ConeTwistJoint", {"axis": [0, -1, 0], "secondaryAxis": [1, 0, 0], "swingSpanY": 70, "swingSpanZ": 70, "twistSpan": 30})),
        (side + "LowerArm", side + "UpperArm", [0, -0.3, 0], "Capsule", [0, -0.14, 0], [0.12, 0.14, 0.12], "skin",
         {"type": "CapsuleCollider", "fields": {"center": [0, -0.14, 0], "radius": 0.06, "height": 0.28, "direction": 1}},
         ("HingeJoint", {"axis": [1, 0, 0], "useLimits": True, "lowerAngle": -120, "upperAngle": 0})),
        (side + "UpperLeg", "Hips", [0.11 * x, -0.05, 0], "Capsule", [0, -0.2, 0], [0.16, 0.2, 0.16], "bottom",
         {"type": "CapsuleCollider", "fields": {"center": [0, -0.2, 0], "radius": 0.08, "height": 0.4, "direction": 1}},
         ("ConeTwistJoint", {"axis": [0, -1, 0], "secondaryAxis": [1, 0, 0], "swingSpanY": 50, "swingSpanZ": 50, "twistSpan": 15})),
        (side + "LowerLeg", side + "UpperLeg", [0, -0.4, 0], "Capsule", [0, -0.2, 0], [0.14, 0.2, 0.14], "bottom",
         {"type": "CapsuleCollider", "fields": {"center": [0, -0.2, 0], "radius": 0.07, "height": 0.4, "direction": 1}},
         ("HingeJoint", {"axis": [1, 0, 0], "useLimits": True, "lowerAngle": 0, "upperAngle": 130})),
    ]

BY_NAME = {b[0]: b for b in BONES}


def path_of(name):
    parts = []
    while name:
        parts.append(name)
        name = BY_NAME[name][1]
    return "Model/" + "/".join(reversed(parts))


def bone_object(name):
    _, _, pos, mesh, mpos, mscale, _, collider, joint = BY_NAME[name]
    collider = json.loads(json.dumps(collider))
    collider["fields"]["enabled"] = False
    comps = [collider]
    if joint:
        kind, fields = joint
        comps.append({"type": kind, "fields": dict(fields, enabled=False)})
    obj = {"name": name, "position": pos, "components": comps,
           "children": [{"name": "Mesh", "position": mpos, "scale": mscale,
                         "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh}}]}]}
    kids = [bone_object(b[0]) for b in BONES if b[1] == name]
    obj["children"] += kids
    if name.endswith("LowerArm"):
        # Where the hand holds things (a raider's spear).
        obj["children"].append({"name": "Held", "position": [0, -0.3, 0]})
    return obj


def rig():
    head = "// " + "\n// ".join([
        "The humanoid rig the player, the townsfolk and the raiders share (written by",
        "tools/make_characters.py). Bones are under Model; each bone's look is its Mesh child,",
        "so content gives materials by path (Model/.../Spine/Mesh). A character's animator",
        "names the bones in its humanBones map. The colliders and joints are off: they act",
        "only when the character falls as a ragdoll (CharacterRagdoll)."]) + "\n"
    body = {"root": {"name": "Model", "children": [bone_object("Hips")]}}
    write("assets/templates/parts/HumanRig.json", head + dumps(body) + "\n")


def bone_map():
    return [{"bone": b[0] if b[0] != "Spine" else "Spine", "path": path_of(b[0])} for b in BONES]


def material_overrides(materials, prefix="", on_rig=False):
    """Overrides giving each bone's mesh the character's material for its key; on_rig for
    overrides of the rig's own instance (paths from Model)."""
    out = []
    for b in BONES:
        key = b[6]
        fields = {"mesh": b[3], "sharedMaterial": materials["skin" if key == "head" else key]}
        if key == "head":
            fields["subMaterials"] = [materials["face"]]
        path = path_of(b[0])[len("Model/"):] if on_rig else prefix + path_of(b[0])
        out.append({"path": path + "/Mesh", "component": "MeshRenderer", "fields": fields})
    return out


# ---- clips ----

def curve(bone, prop, keys):
    return {"path": path_of(bone) if bone != "Model" else "Model", "property": prop, "keys": keys}


def loop_keys(length, values):
    """Evenly spaced keys over one loop, ending where they began."""
    n = len(values)
    keys = [[round(length * i / n, 4), v] for i, v in enumerate(values)]
    keys.append([length, values[0]])
    return keys


def pose(bones, hold=0):
    """Curves that hold each bone at its angles: {bone: {axis: degrees}}."""
    out = []
    for bone, axes in bones.items():
        for axis, v in axes.items():
            out.append(curve(bone, "rotation." + axis, [[0, v]] if hold == 0 else [[0, v], [hold, v]]))
    return out


NEUTRAL = {b[0]: {"x": 0, "z": 0} for b in BONES if b[0] not in ("Hips",)}


def merged(*curve_lists):
    """Later curves replace earlier ones on the same path and property."""
    table = {}
    for curves in curve_lists:
        for c in curves:
            table[(c["path"], c["property"])] = c
    return list(table.values())


def rest(length=0):
    return pose(NEUTRAL, length) + [curve("Model", "position.y", [[0, 0]]), curve("Model", "rotation.x", [[0, 0]])]


def walk(length, legs=30, arms=25, knee=40, bob=0.06, arms_swing=True, lean=0):
    """Legs and arms swing opposite each other; the knee bends as the leg passes under."""
    c = []
    for side, sign in (("Left", 1), ("Right", -1)):
        c.append(curve(side + "UpperLeg", "rotation.x", loop_keys(length, [-legs * sign, 0, legs * sign, 0])))
        c.append(curve(side + "LowerLeg", "rotation.x", loop_keys(length, [knee * 0.2, knee if sign > 0 else knee * 0.2, knee * 0.2, knee if sign < 0 else knee * 0.2])))
        if arms_swing:
            c.append(curve(side + "UpperArm", "rotation.x", loop_keys(length, [arms * sign, 0, -arms * sign, 0])))
            c.append(curve(side + "LowerArm", "rotation.x", [[0, -20]]))
    c.append(curve("Model", "position.y", loop_keys(length, [0, bob, 0, bob])))
    c.append(curve("Spine", "rotation.x", [[0, lean]]))
    return c


def arms(upper, lower, spread=0):
    out = {}
    for side, sign in (("Left", 1), ("Right", -1)):
        out[side + "UpperArm"] = {"x": upper, "z": -spread * sign}
        out[side + "LowerArm"] = {"x": lower}
    return pose(out)


def clip(length, curves, loop=True, events=None, comment=""):
    d = {"length": length, "loop": loop, "curves": curves}
    if events:
        d["events"] = events
    return d


def dump(rel, comment, obj):
    write(rel, "// " + comment + "\n" + dumps(obj) + "\n")


def controller(rel, comment, default, states):
    dump(rel, comment, {"type": "AnimatorController", "default": default, "states": states})


def state(name, c, next_state=None):
    s = {"name": name, "clip": c}
    if next_state:
        s["next"] = next_state
    return s


def idle(length=1.6, arms_down=-4):
    return merged(rest(), [
        curve("Spine", "rotation.x", loop_keys(length, [0, 3])),
        curve("Head", "rotation.y", loop_keys(length * 2, [0, 8, 0, -8])),
        curve("LeftUpperArm", "rotation.z", loop_keys(length, [4, 8])),
        curve("RightUpperArm", "rotation.z", loop_keys(length, [-4, -8])),
        curve("LeftUpperArm", "rotation.x", [[0, arms_down]]),
        curve("RightUpperArm", "rotation.x", [[0, arms_down]]),
    ])


def player():
    walk_c = merged(rest(), walk(0.5))
    carry = {  # arms per carried kind: vertical (a post held upright), large (over the head), small
        "V": arms(-55, -45, 10), "H_01": arms(-165, -10, 15), "H_02": arms(-75, -25, 5)}
    states = [state("Idle", clip(1.6, idle())), state("Walk", clip(0.5, walk_c))]
    grab_events = [{"function": "OnGrabFinished"}]
    for kind, name in (("V", "GrabV"), ("H_01", "GrabH_01"), ("H_02", "GrabH_02")):
        length = 0.25 if kind == "H_02" else 0.3
        # The lift: a bow and the arms reaching, then up into the holding pose.
        lift = merged(rest(), carry[kind], [
            curve("Spine", "rotation.x", [[0, 25], [length, 0]]),
            curve("LeftLowerLeg", "rotation.x", [[0, 35], [length, 0]]),
            curve("RightLowerLeg", "rotation.x", [[0, 35], [length, 0]]),
            curve("LeftUpperLeg", "rotation.x", [[0, -25], [length, 0]]),
            curve("RightUpperLeg", "rotation.x", [[0, -25], [length, 0]]),
            curve("LeftUpperArm", "rotation.x", [[0, -70], [length, carry[kind][0]["keys"][0][1]]]),
            curve("RightUpperArm", "rotation.x", [[0, -70], [length, carry[kind][0]["keys"][0][1]]]),
        ])
        states.append(state(name, clip(length, lift, loop=False, events=[dict(e, time=length) for e in grab_events])))
        states.append(state(name + "-Move", clip(0.5, merged(rest(), walk(0.5, legs=26, arms_swing=False), carry[kind]))))
    throw = merged(rest(), [
        curve("RightUpperArm", "rotation.x", [[0, -170], [0.15, -190], [0.35, -40], [0.6, -10]]),
        curve("LeftUpperArm", "rotation.x", [[0, -170], [0.15, -190], [0.35, -40], [0.6, -10]]),
        curve("RightLowerArm", "rotation.x", [[0, -10], [0.35, -5]]),
        curve("LeftLowerArm", "rotation.x", [[0, -10], [0.35, -5]]),
        curve("Spine", "rotation.x", [[0, -12], [0.35, 25], [0.6, 5]]),
        curve("LeftUpperLeg", "rotation.x", [[0, 0], [0.35, -30], [0.6, -10]]),
        curve("RightLowerLeg", "rotation.x", [[0, 0], [0.35, 30], [0.6, 10]]),
    ])
    states.append(state("Throw", clip(0.6, throw, loop=False), "Idle"))
    controller("assets/anim/player_controller.json",
               "The player character's states (written by tools/make_characters.py): the limbs of the "
               "humanoid rig under Model; the hold points under HoldPoints stay where the controller puts them.",
               "Idle", states)


def fall_events():
    # The fall hands the body to physics when the character can be a ragdoll.
    return [{"time": 0, "function": "FallAsRagdoll"}]


def fall_back():
    return merged(rest(), [curve("Model", "rotation.x", [[0, 0], [0.5, -90]]), ])


def citizen():
    cheer = merged(rest(), [
        curve("LeftUpperArm", "rotation.x", [[0, -160]]), curve("RightUpperArm", "rotation.x", [[0, -160]]),
        curve("LeftUpperArm", "rotation.z", loop_keys(0.6, [10, 35])),
        curve("RightUpperArm", "rotation.z", loop_keys(0.6, [-10, -35])),
        curve("LeftLowerArm", "rotation.x", loop_keys(0.6, [-10, -50])),
        curve("RightLowerArm", "rotation.x", loop_keys(0.6, [-50, -10])),
        curve("LeftLowerLeg", "rotation.x", loop_keys(0.6, [30, 0])),
        curve("RightLowerLeg", "rotation.x", loop_keys(0.6, [30, 0])),
        curve("Model", "position.y", [[0, 0], [0.3, 0.35], [0.6, 0]]),
    ])
    scared = merged(rest(), walk(0.35, legs=40, knee=60, bob=0.12, arms_swing=False, lean=15), [
        curve("LeftUpperArm", "rotation.x", loop_keys(0.35, [-150, -180])),
        curve("RightUpperArm", "rotation.x", loop_keys(0.35, [-180, -150])),
        curve("LeftUpperArm", "rotation.z", [[0, 25]]), curve("RightUpperArm", "rotation.z", [[0, -25]]),
        curve("Model", "rotation.z", loop_keys(0.35, [-8, 8])),
    ])
    emotes = {
        # arms round the body, shivering
        "Cold": merged(idle(), arms(-70, -110, -35), [curve("Model", "rotation.z", loop_keys(0.16, [-2, 2]))]),
        # hands to the face, sobbing
        "Crying": merged(idle(), arms(-120, -130, -10), [curve("Spine", "rotation.x", loop_keys(0.8, [10, 18])),
                                                       curve("Head", "rotation.x", [[0, 20]])]),
        # arms crossed, a foot tapping
        "Pounting": merged(idle(), arms(-45, -115, -25), [curve("RightUpperLeg", "rotation.x", loop_keys(0.5, [0, -12])),
                                                        curve("Head", "rotation.y", [[0, 25]])]),
        # arms thrown up, shaking
        "Screaming": merged(idle(), arms(-175, -5, 25), [curve("Spine", "rotation.x", [[0, -10]]),
                                                       curve("Model", "rotation.z", loop_keys(0.2, [-4, 4]))]),
        # a hand on the belly, slumped
        "Starving": merged(idle(2.4), [curve("Spine", "rotation.x", [[0, 22]]), curve("Head", "rotation.x", [[0, 15]]),
                                       curve("LeftUpperArm", "rotation.x", [[0, -40]]), curve("LeftLowerArm", "rotation.x", [[0, -90]]),
                                       curve("LeftUpperArm", "rotation.z", [[0, -25]])]),
    }
    states = [state("Idle", clip(1.6, idle())), state("Cheers", clip(0.6, cheer)),
              state("Walk", clip(0.6, merged(rest(), walk(0.6)))), state("Walk2", clip(0.6, merged(rest(), walk(0.6)))),
              state("RunningScared", clip(0.35, scared)),
              state("Death1", clip(0.5, fall_back(), loop=False, events=fall_events()))]
    for name, curves in emotes.items():
        states.append(state(name, clip(1.2 if name != "Cold" else 0.16 * 5, curves)))
    controller("assets/anim/citizen_controller.json",
               "Townsfolk (written by tools/make_characters.py): idle by default; the level and the stage scripts "
               "play the others by name, and an emote plays the state named after it when there is one. Death1 "
               "lets the body fall as a ragdoll.", "Idle", states)


def enemy():
    hold = {"RightUpperArm": {"x": -30, "z": 0}, "RightLowerArm": {"x": -70}}
    idle_w = merged(idle(), pose(hold))
    walk_w = merged(rest(), walk(0.6), pose(hold))
    attack = merged(rest(), [
        curve("RightUpperArm", "rotation.x", [[0, -170], [0.25, -40], [0.5, -170]]),
        curve("RightLowerArm", "rotation.x", [[0, -60], [0.25, -5], [0.5, -60]]),
        curve("Spine", "rotation.x", [[0, -8], [0.25, 20], [0.5, -8]]),
        curve("LeftUpperArm", "rotation.x", [[0, -20], [0.25, 15], [0.5, -20]]),
        curve("LeftUpperLeg", "rotation.x", [[0, -25]]), curve("RightUpperLeg", "rotation.x", [[0, 15]]),
        curve("LeftLowerLeg", "rotation.x", [[0, 20]]),
    ])
    controller("assets/anim/enemy_controller.json",
               "The armed raiders (written by tools/make_characters.py): the spear is in the right hand. "
               "Death1 lets the body fall as a ragdoll.", "IdleWeapon",
               [state("IdleWeapon", clip(1.6, idle_w)), state("Walk", clip(0.6, walk_w)),
                state("Attack", clip(0.5, attack)),
                state("Death1", clip(0.5, fall_back(), loop=False, events=fall_events()))])


def face_atlas():
    """A 4 x 4 grid of faces on skin (assets/textures/face_atlas.png), 64 px a face: four
    kinds of eyes across, four mouths down."""
    import struct
    import zlib
    size, cell = 256, 64
    skin, ink, cheek = (0xF1, 0xC2, 0x7D), (0x3A, 0x24, 0x1A), (0xE8, 0x96, 0x7A)
    px = [[skin for _ in range(size)] for _ in range(size)]

    def dot(cx, cy, r, colour):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if 0 <= x < size and 0 <= y < size and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    px[y][x] = colour

    def line(x0, y0, x1, y1, w, colour):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w, colour)

    for i in range(4):
        for j in range(4):
            ox, oy = i * cell, j * cell
            for ex in (ox + 22, ox + 42):
                ey = oy + 26
                if i == 0:
                    dot(ex, ey, 4, ink)                      # round eyes
                elif i == 1:
                    line(ex - 4, ey, ex + 4, ey, 1.2, ink)    # closed, content
                elif i == 2:
                    dot(ex, ey, 5, (255, 255, 255)); dot(ex, ey + 1, 2.5, ink)  # wide
                else:
                    line(ex - 4, ey - 2, ex, ey + 1, 1.2, ink); line(ex, ey + 1, ex + 4, ey - 2, 1.2, ink)  # happy arcs
            dot(ox + 16, oy + 38, 4, cheek)
            dot(ox + 48, oy + 38, 4, cheek)
            mx, my = ox + 32, oy + 44
            if j == 0:
                for k in range(-8, 9):
                    dot(mx + k, my + (64 - k * k) / 24, 1.3, ink)   # smile
            elif j == 1:
                dot(mx, my + 1, 5, ink)                             # open
            elif j == 2:
                line(mx - 7, my + 2, mx + 7, my + 2, 1.3, ink)      # flat
            else:
                for k in range(-7, 8):
                    dot(mx + k, my + 4 - (49 - k * k) / 18, 1.3, ink)  # frown
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in px)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(ROOT, "assets/textures/face_atlas.png"), "wb") as f:
        f.write(png)


if __name__ == "__main__":
    face_atlas()
    rig()
    player()
    citizen()
    enemy()
    print(json.dumps(bone_map()))
