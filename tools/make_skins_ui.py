#!/usr/bin/env python3
"""Writes the skins window (assets/templates/ui/SkinsWindow.json) and its cells' selector
animations (assets/anim/skin_selector_*.json):  python3 tools/make_skins_ui.py
The main canvas (tools/make_gui_canvas.py) instances the window; run this after
tools/make_skins.py, since the cells follow the catalogue: one page per tens group of
indices (10-19 page 0, 20-29 page 1, ...), ten cells a page in two rows of five.

The window's root carries the window animator and CustomizeWindowController; its Panel
holds the preview of the selected skin (the garage camera's render texture), the pager
with the cells, one footer per category, the random unlock and the exit button.
Positions are 1080x1920 reference units, y down from the top.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uigen import Keys, call, image, obj, rect, stretch, text, top, write_template  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
WINDOW = "#skinsWindow"  # the CustomizeWindowController on the root

COLUMNS = 5
CELL = 170
PITCH_X = 186
PITCH_Y = 200


def catalogue():
    with open(os.path.join(ROOT, "assets/config/skins_preset.json")) as f:
        data = json.loads(re.sub(r"^\s*//.*$", "", f.read(), flags=re.M))
    return [(s["Index"], s["Uniqueness"]) for s in data["fields"]["Skins"]]


def label(value, size, color="#FFFFFF", bold=True, **extra):
    return obj("Label", [stretch(), text(value, size, color, bold=bold, **extra)])


def button(name, placement, children, calls, color, id=None, interactable=True):
    fields = {"onClick": calls}
    if not interactable:
        fields["interactable"] = False
    return obj(name, [placement, image("button", color, sliced=True, raycast=True),
                      {"type": "Button", "fields": fields}], children, id=id)


def cell(index, x, y):
    cid = "cell%d" % index
    parts = {
        "SelectedBG": image("panel", "#9CCC65", sliced=True),
        "NotSelectedBG": image("panel", "#FFFFFF", sliced=True),
        "LockedBG": image("panel", "#5B667D", sliced=True),
    }
    kids = [obj(n, [stretch(), c], id="%s%s" % (cid, n)) for n, c in parts.items()]
    kids.append(obj("LockedIcon", [stretch(10), image("lock", preserveAspect=True)], [
        obj("Lock", [rect((1, 1), None, (1, 1), (-4, -4), (54, 54)), image("lock", "#FFD23F")])],
        id=cid + "LockedIcon"))
    kids.append(obj("UnlockedIcon", [stretch(10), image("star", preserveAspect=True)], id=cid + "UnlockedIcon"))
    # The selector flash; its animation calls SkinRandomSelectorAnimHandler.UnlockSkin.
    kids.append(obj("Selector", [stretch(), {"type": "Animator", "id": cid + "Selector", "fields": {
        "controller": "@anim/skin_selector_controller"}}, {"type": "SkinRandomSelectorAnimHandler"}], [
        obj("Frame", [stretch(-8), {"type": "CanvasGroup", "fields": {"alpha": 0}},
                      image("panel", "#FFD23F", sliced=True)], active=False)]))
    return obj("Cell_%d" % index, [
        rect((0.5, 0.5), None, (0.5, 0.5), (x, y), (CELL, CELL)),
        image(None, "#00000000", raycast=True),
        {"type": "Button", "fields": {"onClick": [call("#" + cid, "SkinButton", "OnSkinButtonPressed")]}},
        {"type": "SkinButton", "fields": {
            "SkinIndex": index, "SelectedBG": "#%sSelectedBG" % cid, "NotSelectedBG": "#%sNotSelectedBG" % cid,
            "LockedBG": "#%sLockedBG" % cid, "LockedIcon": "#%sLockedIcon" % cid,
            "UnlockedIcon": "#%sUnlockedIcon" % cid, "SelectorAnimator": "#%sSelector" % cid}}],
        kids, id=cid)


def pages(skins):
    by_page = {}
    for index, _ in skins:
        by_page.setdefault(max(0, index // 10 - 1), []).append(index)
    out, cells = [], []
    for page in range(max(by_page) + 1):
        kids = []
        for slot, index in enumerate(sorted(by_page.get(page, []))):
            col, row = slot % COLUMNS, slot // COLUMNS
            kids.append(cell(index, (col - (COLUMNS - 1) / 2) * PITCH_X, (row - 0.5) * PITCH_Y))
            cells.append("#cell%d" % index)
        out.append(obj("Page%d" % page, [rect()], kids))
    return out, cells


def footer_note(k, key, name, gid, icon, caption):
    return obj(name, [stretch()], [
        obj("Icon", [rect((0.5, 0.5), None, (0.5, 0.5), (-380, 0), (90, 90)), image(icon)]),
        obj("Caption", [rect((0.5, 0.5), None, (0.5, 0.5), (50, 0), (720, 140)),
                        k.text(key, gid + "Caption", caption, 46, "#3E4A61", bold=True)], id=gid + "Caption")],
               id=gid, active=False)


def hint(k, key, name, hid, y, caption):
    return obj(name, [top(0, y, 800, 70), {"type": "Animator", "id": hid,
                                          "fields": {"controller": "@anim/gui_hint_controller"}}],
               [obj("Label", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 0}},
                              k.text(key, hid + "Label", caption, 42, "#E53935", bold=True)],
                   id=hid + "Label", active=False)])


def window(skins):
    # The window's texts in the player's language; the price and the ad reward are set by
    # CustomizeWindowController through LocalizationController::SetText ("skin_cost",
    # "coins_from_ads").
    k = Keys()
    page_objects, cells = pages(skins)
    unlock = button("UnlockRandom", top(-150, 0, 560, 170), [
        obj("Caption", [rect((0, 0), (1, 0.55), (0.5, 0.5), (0, 0), (-40, 0)),
                        k.text("unlock_random", "unlockCaption", "UNLOCK RANDOM", 46, bold=True)], id="unlockCaption"),
        obj("Price", [rect((0, 0.5), (1, 1), (0.5, 0.5), (0, 0), (-40, -10))], [
            obj("Coin", [rect((0.5, 0.5), None, (0.5, 0.5), (-70, 0), (56, 56)), image("coin")]),
            obj("Cost", [rect((0.5, 0.5), None, (0, 0.5), (-30, 0), (200, 60)),
                         text("100", 48, align="MiddleLeft", bold=True)], id="skinCost")])],
        [call(WINDOW, "CustomizeWindowController", "UnlockRandomSkin")], "#FF9800", id="unlockRandom")
    free = button("FreeCoins", top(300, 0, 300, 170), [
        obj("Coin", [rect((0.5, 0.5), None, (0.5, 0.5), (-80, -20), (60, 60)), image("coin")]),
        obj("Reward", [rect((0.5, 0.5), None, (0, 0.5), (-40, -20), (160, 60)),
                       text("+100", 48, align="MiddleLeft", bold=True)], id="adsReward"),
        obj("Ad", [rect((0, 1), (1, 1), (0.5, 1), (0, -8), (-20, 50)),
                   k.text("free_coins", "freeCaption", "FREE", 34, "#FFF3E0", bold=True)], id="freeCaption")],
        [call(WINDOW, "CustomizeWindowController", "GetFreeCoins")], "#4CAF50", id="freeCoins")
    footers = obj("Footer", [top(0, 1480, 1000, 170)], [
        obj("ButtonsGroup", [stretch()], [unlock, free], id="buttonsGroup"),
        footer_note(k, "skins_prize_machine", "PrizeMachineGroup", "prizeMachineGroup", "key",
                    "WIN THESE IN THE PRIZE MACHINE"),
        footer_note(k, "skins_surprise_chest", "SurpriseChestGroup", "surpriseChestGroup", "star",
                    "FOUND IN SURPRISE CHESTS"),
        footer_note(k, "skins_accumulation", "AccumulationGroup", "accumulationGroup", "star",
                    "FILL THE BAR BY WINNING LEVELS"),
    ])
    pager = obj("Pages", [top(0, 960, 960, 430), {"type": "RectMask"},
                          {"type": "ScrollSnap", "id": "pager", "fields": {
                              "onPageChange": [call(WINDOW, "CustomizeWindowController", "UpdateUnlockButtonState")]}}],
                [obj("Content", [stretch()], page_objects)], id="pages")
    arrows = [
        button("Previous", top(-420, 1385, 110, 80), [
            obj("Arrow", [rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (56, 56)),
                          image("arrow")],
                id="prevArrow")], [call("#pager", "ScrollSnap", "PreviousScreen")], "#3E4A61"),
        button("Next", top(420, 1385, 110, 80), [
            obj("Arrow", [rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (56, 56)), image("arrow")])],
            [call("#pager", "ScrollSnap", "NextScreen")], "#3E4A61"),
    ]
    arrows[0]["children"][0]["scale"] = [-1, 1, 1]
    panel = [
        obj("Dim", [stretch(), image(None, "#0B0F1AE6", raycast=True)]),
        obj("Card", [top(0, 250, 1000, 1620), image("panel", "#FFF6E8", sliced=True, raycast=True)]),
        obj("Title", [top(0, 275, 600, 90), k.text("skins_title", "skinsTitle", "SKINS", 76, "#3E4A61", bold=True)],
            id="skinsTitle"),
        button("Exit", top(420, 270, 110, 110), [
            obj("Icon", [rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (64, 64)), image("close")])],
            [call(WINDOW, "CustomizeWindowController", "Close")], "#3E4A61", id="exitButton"),
        obj("Preview", [top(0, 380, 560, 560)], [
            obj("Backdrop", [stretch(), image("circle", "#BFE3F5")]),
            obj("Model", [stretch(), {"type": "RawImage", "id": "previewImage", "fields": {"raycastTarget": False}}])],
            id="previewObj"),
        pager, *arrows, footers,
        hint(k, "not_enough_coins", "NotEnoughCoins", "notEnough", 1680, "NOT ENOUGH COINS"),
        hint(k, "no_video", "NoAdsFreeGold", "noAdsFreeGold", 1760, "NO VIDEO RIGHT NOW"),
    ]
    fields = {
        "SkinButtons": cells, "UnlockRandomButton": "#unlockRandom", "SkinCostText": "#skinCost",
        "AdsRewardText": "#adsReward", "Pages": "#pager", "NotEnoughCoins": "#notEnough",
        "ButtonsGroup": "#buttonsGroup", "PrizeMachineGroup": "#prizeMachineGroup",
        "SurpriseChestGroup": "#surpriseChestGroup", "AccumulationGroup": "#accumulationGroup",
        "PreviewObj": "#previewObj", "ExitButton": "#exitButton", "PreviewImage": "#previewImage",
        "PreviewTexture": "@config/skin_preview_texture", "FreeCoinsButton": "#freeCoins",
        "NoVideoHint": "#noAdsFreeGold",
    }
    return obj("SkinsWindow", [stretch(), {"type": "Animator", "fields": {"controller": "@anim/gui_window_controller"}},
                               {"type": "CustomizeWindowController", "id": "skinsWindow", "fields": fields},
                               k.controller()],
               [obj("Panel", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 0}}], panel, active=False)])


def selector_controller():
    """One flash per step of the selection; the final triple flash ends in the unlock."""
    frame = "Frame"

    def flashes(times, length):
        keys = [[0, 0]]
        for t in times:
            keys += [[t, 1], [t + 0.12, 0]]
        return {"length": length, "curves": [
            {"path": frame, "property": "active", "keys": [[0, 1], [length, 0]]},
            {"path": frame, "property": "CanvasGroup.alpha", "keys": keys}]}
    blink = flashes([0.0], 0.14)
    triple = flashes([0.0, 0.25, 0.5], 0.9)
    triple["events"] = [{"time": 0.85, "function": "UnlockSkin"}]
    return {"type": "AnimatorController", "default": "SkinSelectorIdle", "states": [
        {"name": "SkinSelectorIdle", "clip": {"length": 0, "curves": [
            {"path": frame, "property": "active", "keys": [[0, 0]]}]}},
        {"name": "SkinSelectorBlink", "next": "SkinSelectorIdle", "clip": blink},
        {"name": "SkinSelectorTrippleBlink", "next": "SkinSelectorIdle", "clip": triple}]}


def main():
    skins = catalogue()
    write_template(os.path.join(ROOT, "assets/templates/ui/SkinsWindow.json"), window(skins), [
        "The skins window, written by tools/make_skins_ui.py from the catalogue: edit the script, not this file.",
        "The main canvas's GuiController builds it the first time it is shown."], compact=True)
    with open(os.path.join(ROOT, "assets/anim/skin_selector_controller.json"), "w") as f:
        f.write("// A skin cell's selector (written by tools/make_skins_ui.py): one flash a step of the random\n"
                "// selection, and the final triple flash, whose event unlocks the cell's skin.\n")
        f.write(json.dumps(selector_controller(), indent=1) + "\n")
    print("make_skins_ui: %d cells" % len(skins))


if __name__ == "__main__":
    main()
