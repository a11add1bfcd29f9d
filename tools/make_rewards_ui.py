#!/usr/bin/env python3
"""Writes assets/templates/ui/RewardsWindows.json, the reward windows of the main scene's
interface: the daily rewards window, the prize machine and the ads chests, with the two
reward controllers on its root:  python3 tools/make_rewards_ui.py [output-file]

The GUI canvas (tools/make_gui_canvas.py) places one instance of it over the main screen
and under the coin counter (which shows the prizes rising), and points GuiController's daily-window fields into it.
The prize machine and the ads chests are written to files of their own
(assets/templates/ui/PrizeMachineWindow.json, AdsChestsWindow.json): their controllers on the root
build them under it the first time a level's end opens them. Positions are 1080x1920
reference units, y down from the top; edit this script and run it again, not the JSON.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uigen import image, obj, rect, stretch, top, write_template  # noqa: E402
import uigen  # noqa: E402

DAYS = 7
BOXES = 9  # three keys and two ads for three more each
KEYS = 3


def text(value, size=56, color="#FFFFFF", align="MiddleCenter", bold=True, **extra):
    return uigen.text(value, size, color, align, bold, **extra)


# The windows' fixed texts in the player's language: one LocalizationController on the
# root lists every keyed text. Numbers, the day titles and the countdown are set by the
# controllers through LocalizationController::SetText.
K = uigen.Keys()


def ltext(name, placement, key, value, *args, **extra):
    """An object named `name` showing the fixed text `value` under localization `key`."""
    tid = "text%d" % len(K.entries)
    K.add(key, tid)
    return obj(name, [placement, text(value, *args, **extra)], id=tid)


def label(value, size=56, color="#FFFFFF", inset=(40, 20), key=None):
    placement = rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-inset[0], -inset[1]))
    if key:
        return ltext("Label", placement, key, value, size, color)
    return obj("Label", [placement, text(value, size, color)])


def call(target, component, method, argument=None):
    return uigen.call(target, component, method, argument)


def button(name, placement, caption, calls, color="#4CAF50", caption_size=58, id=None, active=True, children=None,
           key=None):
    kids = ([label(caption, caption_size, key=key)] if caption is not None else []) + (children or [])
    return obj(name, [placement, image("button", color, sliced=True, raycast=True),
                      {"type": "Button", "fields": {"onClick": calls}}], kids, id=id, active=active)


def card(y, h, w=960, color="#FFF6E8"):
    return obj("Card", [top(0, y, w, h), image("panel", color, sliced=True, raycast=True)])


def hint(name, anim_id, y, caption="NO VIDEO RIGHT NOW", key="no_video"):
    tid = "text%d" % len(K.entries)
    K.add(key, tid)
    return obj(name, [top(0, y, 800, 70), {"type": "Animator", "id": anim_id,
                                          "fields": {"controller": "@anim/gui_hint_controller"}}],
               [obj("Label", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 0}},
                              text(caption, 40, "#E53935")], id=tid, active=False)])


def window(name, anim_id, controller, components, children, dim_top=0):
    """A root with the view animator over a Panel that starts off (the windows rest hidden)."""
    dim = obj("Dim", [rect((0, 0), (1, 1), (0.5, 0.5), (0, dim_top / 2), (0, -dim_top)),
                      image(None, "#0B0F1AD9", raycast=True)])
    return obj(name, [stretch(), {"type": "Animator", "id": anim_id, "fields": {"controller": "@anim/" + controller}}]
               + components,
               [obj("Panel", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 0}}], [dim] + children,
                    active=False)], id=name)


# ---- Daily rewards --------------------------------------------------------------------

def day_cell(day):
    """Day `day` (1-based): four cells on the first row, three wider ones on the second."""
    if day <= 4:
        x, y, w = (day - 2.5) * 225, 560, 205
    else:
        x, y, w = (day - 6) * 300, 880, 280
    h = 290
    p = f"day{day}"
    return obj(f"Day{day}", [top(x, y, w, h), {"type": "CanvasGroup", "fields": {"alpha": 1}},
                             {"type": "DailyDayController", "fields": {
                                 "DayNumber": day, "ActiveDayBG": f"#{p}Active", "NotActiveDayBG": f"#{p}Idle",
                                 "CoinsReward": f"#{p}Coins", "CoinsGroup": f"#{p}CoinsGroup",
                                 "CarGroup": f"#{p}SkinGroup", "Canvas": f"#{p}", "DayTitle": f"#{p}Title"}}], [
        obj("NotActiveBG", [stretch(), image("panel", "#D9CBB5", sliced=True)], id=f"{p}Idle"),
        obj("ActiveBG", [stretch(), image("panel", "#FFC83D", sliced=True)], [
            obj("Ring", [stretch(-8), image("panel", "#FF9800", sliced=True)])], id=f"{p}Active", active=False),
        obj("Inner", [stretch(10), image("panel", "#FFF6E8", sliced=True)]),
        obj("Title", [top(0, 18, w - 20, 56), text(f"DAY {day}", 40, "#3E4A61")], id=f"{p}Title"),
        obj("CoinsGroup", [stretch()], [
            obj("Coin", [top(0, 86, 110, 110), image("coin")]),
            obj("Amount", [top(0, 206, w - 20, 64), text("0", 48, "#3E4A61")], id=f"{p}Coins")],
            id=f"{p}CoinsGroup"),
        obj("SkinGroup", [stretch()], [
            obj("Star", [top(0, 80, 130, 130), image("star")]),
            ltext("Caption", top(0, 212, w - 20, 56), "daily_skin", "NEW SKIN", 36, "#7E57C2")],
            id=f"{p}SkinGroup", active=False),
    ], id=p)


def daily_window():
    dw = "#dailyWindow"
    days = [day_cell(d) for d in range(1, DAYS + 1)]
    return window("DailyWindow", "dailyAnim", "gui_window_controller", [
        {"type": "DailyWindowController", "id": "dailyWindow", "fields": {
            "Days": [f"#day{d}" for d in range(1, DAYS + 1)], "ButtonsGroup": "#dailyButtons",
            "OneButtonGroup": "#dailyOneButton", "CounterGroup": "#dailyCounterGroup", "Counter": "#dailyCounter"}}], [
        card(380, 1180),
        ltext("Title", top(0, 420, 900, 110), "daily_title", "DAILY REWARDS", 76, "#3E4A61"),
        obj("Days", [stretch()], days),
        obj("Buttons", [stretch()], [
            button("Claim", top(-230, 1230, 400, 150), "CLAIM", [call(dw, "DailyWindowController", "GetReward", False)],
                   "#4CAF50", key="claim"),
            button("ClaimMultiplied", top(230, 1230, 400, 150), "CLAIM x3",
                   [call(dw, "DailyWindowController", "GetReward", True)], "#FF9800", key="claim_x3"),
        ], id="dailyButtons", active=False),
        obj("OneButton", [stretch()], [
            button("Claim", top(0, 1230, 520, 150), "CLAIM", [call(dw, "DailyWindowController", "GetReward", False)],
                   "#4CAF50", key="claim"),
        ], id="dailyOneButton", active=False),
        obj("CounterGroup", [stretch()], [
            obj("Counter", [top(0, 1240, 900, 120), text("NEW IN 0:00:00", 64, "#3E4A61")], id="dailyCounter"),
        ], id="dailyCounterGroup", active=False),
        button("Close", top(0, 1410, 440, 110), "CLOSE",
               [call(dw, "DailyWindowController", "CloseWindow_GUIAction")], "#3E4A61", 48, key="close"),
    ])


# ---- Prize machine ---------------------------------------------------------------------

def prize_box(i):
    col, row = i % 3, i // 3
    p = f"box{i}"
    return obj(f"Box{i + 1}", [top((col - 1) * 280, 640 + row * 270, 240, 240),
                               image(None, "#00000000", raycast=True),
                               {"type": "Button", "id": f"{p}Button", "fields": {"onClick": [
                                   call(f"#{p}", "PrizeComponent", "ClickToPrize_GUIAction")]}},
                               {"type": "Animator", "id": f"{p}Anim", "fields": {
                                   "controller": "@anim/prize_box_controller"}},
                               {"type": "PrizeComponent", "fields": {
                                   "SkinIcon": f"#{p}SkinIcon", "SkinIconObject": f"#{p}SkinIcon",
                                   "Coins": f"#{p}Coins", "CoinsCountText": f"#{p}CoinsText",
                                   "Button": f"#{p}Button", "Animator": f"#{p}Anim"}}], [
        obj("Opened", [stretch(), image("panel", "#3B2E5A", sliced=True)]),
        obj("Content", [stretch()], [
            obj("SkinIcon", [stretch(24), image("star", "#FFFFFF", preserveAspect=True)], id=f"{p}SkinIcon",
                active=False),
            obj("Coins", [stretch()], [
                obj("Coin", [top(0, 40, 110, 110), image("coin")]),
                obj("Amount", [top(0, 150, 220, 70), text("0", 54, "#FFD23F")], id=f"{p}CoinsText")],
                id=f"{p}Coins", active=False)]),
        obj("Closed", [stretch()], [
            obj("Body", [stretch(), image("panel", "#8E5BD8", sliced=True)]),
            obj("Lid", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (16, 70)), image("panel", "#B388FF", sliced=True)]),
            obj("Band", [rect((0.5, 0), (0.5, 1), (0.5, 0.5), (0, 0), (46, 0)), image(None, "#FFD23F")]),
            obj("Mark", [top(0, 90, 120, 120), text("?", 96, "#FFFFFF")])]),
    ], id=p)


def prize_machine_window():
    pw = "#prizeWindow"
    keys = []
    for i in range(KEYS):
        keys.append(obj(f"Key{i + 1}", [top((i - 1) * 130, 0, 110, 110)], [
            obj("Off", [stretch(), image("key", "#2A3142")]),
            obj("On", [stretch(), image("key")], id=f"prizeKey{i}")]))
    return window("PrizeMachineWindow", "prizeAnim", "prize_machine_controller", [
        {"type": "Animation", "id": "prizeCancelAnim", "fields": {
            "clips": ["@anim/prize_cancel_hidden", "@anim/prize_cancel_show"]}},
        {"type": "PrizeMachineWindowController", "id": "prizeWindow", "fields": {
            "_animator": "#prizeAnim", "_cancelAnimation": "#prizeCancelAnim", "_selectBoxTextAnimator": "#prizeCaption",
            "_skinReward": "#prizeSkinOffer", "_skinRewardIcon": "#prizeSkinOfferIcon",
            "_progressBarElements": [f"#prizeKey{i}" for i in range(KEYS)], "_lockUiObject": "#prizeLock",
            "_prizeComponents": [f"#box{i}" for i in range(BOXES)], "NoAdsAvailable": "#prizeNoAds"}}], [
        obj("Main", [stretch()], [
            ltext("Title", top(0, 360, 900, 110), "prize_title", "PRIZE MACHINE", 80, "#FFD23F"),
            obj("SkinOffer", [top(0, 450, 620, 160), image("panel", "#1E2433E6", sliced=True)], [
                obj("Icon", [rect((0, 0.5), None, (0, 0.5), (20, 0), (140, 140)), image("star", preserveAspect=True)],
                    id="prizeSkinOfferIcon"),
                ltext("Caption", rect((0, 0), (1, 1), (0, 0.5), (180, 0), (-200, 0)), "prize_skin_inside",
                      "A NEW SKIN IS INSIDE!", 44, "#FFFFFF", "MiddleLeft")],
                id="prizeSkinOffer", active=False),
            obj("Boxes", [stretch()], [prize_box(i) for i in range(BOXES)]),
            obj("KeyBar", [top(0, 1450, 420, 110)], keys),
            obj("Lock", [stretch(), image(None, "#00000000", raycast=True)], id="prizeLock", active=False),
            obj("Caption", [stretch(), {"type": "Animator", "id": "prizeCaption", "fields": {
                "controller": "@anim/prize_caption_controller"}}], [
                ltext("Select", top(0, 1580, 900, 100), "prize_choose", "CHOOSE A BOX", 60, "#FFFFFF"),
                obj("Continue", [stretch(), image(None, "#00000000", raycast=True),
                                 {"type": "Button", "fields": {"onClick": [
                                     call(pw, "PrizeMachineWindowController", "TapToContinue_GUIAction")]}}], [
                    ltext("Label", top(0, 1580, 900, 100), "tap_to_continue", "TAP TO CONTINUE", 60, "#FFD23F")],
                    active=False)]),
        ]),
        obj("Ads", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 0}}], [
            obj("Shade", [stretch(), image(None, "#0B0F1A99", raycast=True)]),
            obj("Card", [top(0, 760, 900, 760), image("panel", "#FFF6E8", sliced=True, raycast=True)], [
                ltext("Title", top(0, 50, 800, 100), "prize_no_keys", "OUT OF KEYS!", 68, "#3E4A61"),
                ltext("Body", top(0, 160, 780, 80), "prize_keys_body", "Watch a video for three more", 42, "#5B667D",
                      bold=False),
                obj("Keys", [top(0, 260, 420, 110)], [
                    obj(f"Key{i + 1}", [top((i - 1) * 130, 0, 110, 110), image("key")]) for i in range(KEYS)]),
                button("GetKeys", top(0, 410, 640, 150), "GET 3 KEYS",
                       [call(pw, "PrizeMachineWindowController", "ShowAds_GUIAction")], "#FF9800", key="prize_get_keys"),
                hint("NoAdsHint", "prizeNoAds", 568),
                button("Skip", top(0, 640, 440, 100), "NO, THANKS",
                       [call(pw, "PrizeMachineWindowController", "Skip_GUIAction")], "#8A93A6", 44,
                       active=False, key="no_thanks"),
            ])], active=False),
    ])


# ---- Ads chests ------------------------------------------------------------------------

def ads_chests_window():
    cw = "#chestsWindow"
    return window("AdsChestsWindow", "chestsAnim", "gui_window_controller", [
        {"type": "AdsChestsWindowController", "id": "chestsWindow", "fields": {
            "_animator": "#chestsAnim", "_tapToContinueButton": "#chestsContinue", "_skipButton": "#chestsSkip",
            "_adsButton": "#chestsOpen", "_skinRewardIcon": "#chestsSkin", "_coinsCountText": "#chestsCoins"}}], [
        card(440, 1060),
        ltext("Title", top(0, 490, 900, 110), "chest_title", "FREE CHEST", 80, "#3E4A61"),
        obj("Chest", [top(0, 640, 420, 340)], [
            obj("Body", [rect((0, 0), (1, 1), (0.5, 1), (0, 0), (0, -110)), image("panel", "#A0522D", sliced=True)]),
            obj("Lid", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (24, 130)), image("panel", "#C8733A", sliced=True)]),
            obj("Band", [rect((0.5, 0), (0.5, 1), (0.5, 0.5), (0, 0), (60, 0)), image(None, "#FFD23F")]),
            obj("Lock", [top(0, 110, 110, 110), image("lock", "#3E4A61")])]),
        obj("SkinReward", [top(0, 620, 300, 300), image("star", preserveAspect=True)], id="chestsSkin", active=False),
        obj("CoinsReward", [top(50, 1000, 240, 110), text("0", 84, "#FF9800", "MiddleCenter")], [
            obj("Coin", [rect((0, 0.5), None, (1, 0.5), (-10, 0), (96, 96)), image("coin")])],
            id="chestsCoins", active=False),
        button("Open", top(0, 1140, 680, 160), "OPEN FOR A VIDEO",
               [call(cw, "AdsChestsWindowController", "ShowAds_GUIAction")], "#FF9800", 54,
               id="chestsOpen", key="chest_open"),
        button("Continue", top(0, 1140, 640, 160), "CONTINUE",
               [call(cw, "AdsChestsWindowController", "TapToContinue_GUIAction")], "#4CAF50", 60,
               id="chestsContinue", active=False, key="continue"),
        button("Skip", top(0, 1340, 440, 110), "NO, THANKS",
               [call(cw, "AdsChestsWindowController", "Skip_GUIAction")], "#8A93A6", 44,
               id="chestsSkip", active=False, key="no_thanks"),
    ])


def build():
    """The root (the two reward controllers and the daily window, which a returning player
    meets at start) and the two windows a level's end opens, built then from their own
    files: {"root": ..., "AdsChestsWindow": ..., "PrizeMachineWindow": ...}."""
    global K
    # Skins by catalogue index: the surprise-chest skins, which nothing else hands out.
    chest_rewards = [
        {"RewardType": "Coins", "CoinsCount": 50, "Weight": 6},
        {"RewardType": "Skin", "CoinsCount": 50, "Weight": 2},
        {"RewardType": "Coins", "CoinsCount": 100, "Weight": 3},
        {"RewardType": "Skin", "CoinsCount": 51, "Weight": 1},
        {"RewardType": "Coins", "CoinsCount": 200, "Weight": 1},
        {"RewardType": "Skin", "CoinsCount": 52, "Weight": 1},
    ]
    out = {}
    # Each built window carries the localization of its own texts.
    for name, make in (("AdsChestsWindow", ads_chests_window), ("PrizeMachineWindow", prize_machine_window)):
        K = uigen.Keys()
        w = make()
        w["components"].append(K.controller())
        out[name] = w
    K = uigen.Keys()
    daily = daily_window()
    # Their places among the root's children, as when the root held all three.
    out["root"] = obj("RewardsWindows", [stretch(), {"type": "PrizeMachineController", "fields": {
                                             "WindowTemplate": "@templates/ui/PrizeMachineWindow",
                                             "WindowSiblingIndex": 2}},
                                         {"type": "AdsChestsController", "fields": {
                                             "Rewards": chest_rewards, "WindowTemplate": "@templates/ui/AdsChestsWindow",
                                             "WindowSiblingIndex": 1}},
                                         K.controller()],
                      [daily])
    return out


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates", "ui", "RewardsWindows.json")
    built = build()
    write_template(out, built["root"], ["The reward windows of the main scene's interface (daily rewards, and the "
                                        "controllers of the prize machine and the ads chests), written by "
                                        "tools/make_rewards_ui.py: edit the script, not this file."],
                   ascii_only=True)
    for name in ("AdsChestsWindow", "PrizeMachineWindow"):
        write_template(os.path.join(os.path.dirname(out), name + ".json"), built[name],
                       ["The %s of the reward windows, built when a level's end first opens it; written by "
                        "tools/make_rewards_ui.py: edit the script, not this file." % name], ascii_only=True)


if __name__ == "__main__":
    main()
