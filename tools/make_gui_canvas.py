#!/usr/bin/env python3
"""Writes assets/templates/ui/GuiCanvas.json, the main scene's interface, in the portrait
1080x1920 reference layout:  python3 tools/make_gui_canvas.py [output-file]

The canvas is generated because it is large and regular (every window is a root with
an animator over a "Panel" child, every button a sprite, a caption and its listeners);
edit this script and run it again rather than the JSON. Positions are reference units,
y down from the top; anchors are given per element.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uigen import image, obj, rect, stretch, top, write_template  # noqa: E402
import uigen  # noqa: E402

GUI = "#gui"  # the GuiController on the canvas root


def text(value, size=56, color="#FFFFFF", align="MiddleCenter", bold=True, **extra):
    """The interface's texts are bold unless told otherwise."""
    return uigen.text(value, size, color, align, bold, **extra)


def call(method, argument=None, target=GUI, component="GuiController"):
    return uigen.call(target, component, method, argument)


def label(value, size=56, color="#FFFFFF", inset=(0, 0), **extra):
    return obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-inset[0], -inset[1])),
                         text(value, size, color, **extra)])


def button(name, placement, caption, calls, color="#4CAF50", caption_size=60, id=None, icon=None,
           children=None, active=True, interactable=True, tap=False):
    """A sliced button. `tap` adds the tap sound for operations that do not play it themselves."""
    listeners = ([call("PlayTapSound")] if tap else []) + calls
    kids = []
    if icon:
        kids.append(obj("Icon", [rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), icon[1]), image(icon[0])]))
    if caption is not None:
        kids.append(label(caption, caption_size, inset=(40, 20)))
    kids += children or []
    fields = {"onClick": listeners}
    if not interactable:
        fields["interactable"] = False
    return obj(name, [placement, image("button", color, sliced=True, raycast=True),
                      {"type": "Button", "fields": fields}], kids, id=id, active=active)


def window(name, anim_id, controller, children, dim=True, components=None):
    """A full-screen root with the animator; its Panel is what the clips show and hide.
    The Panel starts off, as the window rests hidden."""
    panel_kids = []
    if dim:
        # Catches the taps that would otherwise reach the game underneath.
        panel_kids.append(obj("Dim", [stretch(), image(None, "#0B0F1ACC", raycast=True)]))
    panel_kids += children
    return obj(name, [stretch(), {"type": "Animator", "id": anim_id, "fields": {"controller": "@anim/" + controller}}]
               + (components or []),
               [obj("Panel", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 0}}], panel_kids, active=False)],
               id=name)


def group(name, anim_id, children, controller="gui_window_controller"):
    return window(name, anim_id, controller, children, dim=False)


def card(y, h, w=900, color="#FFF6E8"):
    return obj("Card", [top(0, y, w, h), image("panel", color, sliced=True, raycast=True)])


def hint(name, anim_id, y, caption="NO VIDEO RIGHT NOW"):
    """The no-ad-available hint under an ad button."""
    return obj(name, [top(0, y, 800, 70), {"type": "Animator", "id": anim_id,
                                          "fields": {"controller": "@anim/gui_hint_controller"}}],
               [obj("Label", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 0}},
                              text(caption, 40, "#E53935")], active=False)])


def switch_row(name, y, icon, caption, op, anim_id, extra=None):
    knob = obj("Knob", [rect((0.5, 0.5), None, (0.5, 0.5), (44, 0), (84, 84)), image("switch_knob")])
    track = obj("Track", [stretch(), image("switch_track", "#4CC46A", sliced=True)])
    switch = obj("Switch", [rect((1, 0.5), None, (1, 0.5), (-50, 0), (190, 96)),
                            image(None, "#00000000", raycast=True),
                            {"type": "Button", "fields": {"onClick": [call(op)]}},
                            {"type": "Animator", "id": anim_id, "fields": {"controller": "@anim/gui_switch_controller"}}],
                 [track, knob])
    kids = [obj("Icon", [rect((0, 0.5), None, (0, 0.5), (50, 0), (100, 100)), image(icon, "#3E4A61")]),
            obj("Caption", [rect((0, 0), (1, 1), (0, 0.5), (180, 0), (-420, 0)),
                            text(caption, 48, "#3E4A61", "MiddleLeft")]),
            switch] + (extra or [])
    return obj(name, [top(0, y, 780, 150)], kids, id=name)


def score_view():
    """The score, best score, level and progress of the HUD, with the praise line."""
    points = []
    for i in range(10):
        points.append(obj(f"Point{i}", [rect((0, 0.5), None, (0.5, 0.5), (24 + i * 48, 0), (38, 38))], [
            obj("Off", [stretch(), image("circle", "#FFFFFF59")], id=f"pointOff{i}"),
            obj("On", [stretch(), image("circle", "#FFD23F")], id=f"pointOn{i}", active=False)], active=False))
    # The top row (bar and level numbers, or the level caption and stage points) stays
    # clear of the currency group, which sits under it on the left.
    return obj("ScoreView", [top(0, 24, 760, 300), {"type": "ScoreController", "id": "scoreView", "fields": {
        "AdditionalScoreGroup": "#summaryAnim", "PraiseAnimator": "#praiseAnim", "ScoreAnimator": "#scoreSizeAnim",
        "PraiseText": "#praiseText", "Score": "#scoreText", "AdditionalScore": "#summaryScore",
        "BestScore": "#bestScore", "Progress": "#progressBar", "ProgressPoints": "#progressPoints",
        "ProgressPointsPassed": [f"#pointOn{i}" for i in range(10)],
        "ProgressPointsNotPassed": [f"#pointOff{i}" for i in range(10)],
        "CurLevel": "#curLevel", "CurLevel2": "#curLevel2", "NextLevel": "#nextLevel",
        "AdditionalCurLevel": "#summaryLevel", "AdditionalInfo": "#summaryInfo",
        "ScoreSecondTransform": "#scoreSecond"}}], [
        obj("ProgressBar", [top(0, 14, 440, 50), {"type": "Slider", "id": "progressBar", "fields": {
            "interactable": False, "fillRect": "#progressFill", "value": 0}}], [
            obj("Back", [stretch(), image("progress_bg", sliced=True)]),
            obj("FillArea", [stretch(6)], [
                obj("Fill", [stretch(), image("progress_fill", "#4CC46A", sliced=True)], id="progressFill")]),
        ], active=False),
        obj("CurLevel", [top(-270, 0, 90, 78), text("1", 52, "#FFFFFF")], id="curLevel", active=False),
        obj("NextLevel", [top(270, 0, 90, 78), text("2", 52, "#FFD23F")], id="nextLevel", active=False),
        obj("Level2", [top(0, 0, 500, 60), text("LEVEL 1", 46)], id="curLevel2", active=False),
        obj("Points", [top(0, 62, 480, 44)], points, id="progressPoints", active=False),
        obj("ScoreSecond", [top(0, 0, 300, 110)], id="scoreSecond"),
        obj("Score", [top(0, 100, 300, 110), text("0", 92, "#FFFFFF"),
                      {"type": "Animator", "id": "scoreSizeAnim", "fields": {
                          "controller": "@anim/gui_score_size_controller"}}], id="scoreText"),
        obj("Best", [top(0, 212, 360, 56), text("BEST: 0", 40, "#FFFFFFD9")], id="bestScore"),
        obj("Praise", [rect((0.5, 0), None, (0.5, 0.5), (0, 560), (900, 140)),
                       {"type": "Animator", "id": "praiseAnim", "fields": {
                           "controller": "@anim/gui_praise_controller"}}], [
            obj("Label", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 0}},
                          text("GREAT!", 110, "#FFD23F")], id="praiseText", active=False)]),
    ])


def summary_block():
    """The level-end summary under the windows' headers: score, level and result."""
    return obj("SummaryBlock", [stretch(), {"type": "Animator", "id": "summaryAnim",
                                            "fields": {"controller": "@anim/gui_window_controller"}}], [
        obj("Panel", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 0}}], [
            obj("Level", [top(0, 480, 800, 80), text("LEVEL 1", 60, "#FFFFFFD9")], id="summaryLevel"),
            obj("Score", [top(0, 570, 600, 150), text("0", 130, "#FFFFFF")], id="summaryScore"),
            obj("Info", [top(0, 730, 900, 90), text("COMPLETED", 60, "#4CC46A")], id="summaryInfo")])])


def build():
    # ---- HUD -----------------------------------------------------------------------
    key_slots = []
    for i in range(3):
        key_slots.append(obj(f"Slot{i}", [rect((0, 0.5), None, (0, 0.5), (96 + i * 70, 0), (62, 62))], [
            obj("KeyOff", [stretch(), image("key", "#2A3142")], id=f"keyOff{i}"),
            obj("KeyOn", [stretch(), image("key")], id=f"keyOn{i}", active=False)]))
    currency = obj("CurrencyGroup", [stretch(), {"type": "Animator", "id": "currencyAnim",
                                                 "fields": {"controller": "@anim/gui_hud_controller"}}], [
        obj("Panel", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 1}}], [
            obj("Coins", [rect((0, 0), None, (0, 0), (36, 120), (330, 96)), image("panel", "#1E2433B3", sliced=True)], [
                obj("CoinIcon", [rect((0, 0.5), None, (0.5, 0.5), (48, 0), (84, 84)), image("coin")], id="coinIcon"),
                obj("Count", [rect((0, 0), (1, 1), (0, 0.5), (100, 0), (-120, 0)),
                              text("0", 58, "#FFFFFF", "MiddleLeft")], id="coinsCount")], id="coinsObject",
                active=False),
            obj("Keys", [rect((0, 0), None, (0, 0), (36, 230), (330, 86)), image("panel", "#1E2433B3", sliced=True)], [
                obj("KeyIcon", [rect((0, 0.5), None, (0.5, 0.5), (48, 0), (70, 70)), image("key")])] + key_slots,
                id="keysObject", active=False)])])

    score = obj("ScoreGroup", [stretch(), {"type": "Animator", "id": "scoreAnim",
                                           "fields": {"controller": "@anim/gui_hud_controller"}}], [
        obj("Panel", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 1}}], [
            score_view()])])

    # ---- Main screen -------------------------------------------------------------------
    main = obj("MainScreen", [stretch(), {"type": "Animator", "id": "mainAnim",
                                         "fields": {"controller": "@anim/gui_hud_controller"}}], [
        obj("Panel", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 1}}], [
            obj("GameStartHelper", [stretch(), image(None, "#00000000", raycast=True),
                                    {"type": "GameStartHelper", "fields": {"OnPressedEvent": [call("StartGame")]}}], [
                obj("TapToStart", [rect((0, 0.7), (1, 0.7), (0.5, 0.5), (0, 0), (0, 200)),
                                   {"type": "Animator", "fields": {"controller": "@anim/gui_pulse_controller"}}], [
                    obj("Hint", [stretch(), text("TAP TO START", 100, "#FFFFFF")]),
                    obj("Shadow", [rect((0, 1), (1, 1), (0.5, 0), (0, 0), (0, 70)),
                                   text("steer with your finger", 44, "#FFFFFFCC", bold=False)])])], id="startArea"),
            button("SettingsButton", rect((1, 0), None, (1, 0), (-36, 44), (150, 150)), None,
                   [call("OpenSettings", True)], "#3E4A61", icon=("gear", (96, 96)), id="settingsButton"),
            button("VibrationButton", rect((1, 0), None, (1, 0), (-36, 44), (150, 150)), None,
                   [call("SwitchVibration")], "#3E4A61", id="vibrationGroup", active=False, children=[
                       obj("On", [rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (96, 96)), image("vibration")],
                           id="vibrationOn"),
                       obj("Off", [rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (96, 96)), image("vibration", "#8A93A6")],
                           id="vibrationOff", active=False, children=[
                               obj("Cross", [stretch(), image("close", "#E53935")])])]),
            button("NoAdsButton", rect((1, 0), None, (1, 0), (-36, 214), (150, 150)), None,
                   [call("BuyNoAds")], "#E0457B", icon=("noads", (100, 100)), id="noAdsButton"),
            button("SkinsButton", rect((1, 0), None, (1, 0), (-36, 384), (150, 150)), None,
                   [call("ShowHideSkins", True)], "#7E57C2", icon=("star", (96, 96)), id="skinsButton", active=False),
            button("RestoreButton", rect((0, 1), None, (0, 1), (36, -48), (330, 110)), "RESTORE",
                   [call("RestoreNoAds")], "#3E4A61", 44, id="restoreButton"),
            button("PrivacyButton", rect((1, 1), None, (1, 1), (-36, -48), (330, 110)), "PRIVACY",
                   [call("WithdrawConsentClick_GUIAction")], "#3E4A61", 44, id="consentButton", active=False, tap=True),
        ])])

    # ---- Settings -----------------------------------------------------------------------
    settings = window("SettingsWindow", "settingsAnim", "gui_window_controller", [
        card(500, 920),
        obj("Title", [top(0, 550, 800, 110), text("SETTINGS", 76, "#3E4A61")]),
        switch_row("SoundRow", 700, "sound", "SOUND", "SwitchSounds", "soundSwitch"),
        switch_row("MusicRow", 870, "music", "MUSIC", "SwitchMusic", "musicSwitch"),
        switch_row("VibrationRow", 1040, "vibration", "VIBRATION", "SwitchVibration", "vibrationSwitch"),
        button("Close", top(0, 1240, 520, 130), "CLOSE", [call("OpenSettings", False)], "#3E4A61", 56),
    ])

    rate = window("RateAppWindow", "rateAnim", "gui_window_controller", [
        card(560, 800),
        obj("Title", [top(0, 620, 800, 110), text("ENJOYING PALVO?", 68, "#3E4A61")]),
        obj("Body", [top(0, 740, 760, 150), text("Tell us how you like it with a rating in the store.", 46,
                                                 "#5B667D", bold=False)]),
        obj("Stars", [top(0, 910, 600, 110)], [
            obj(f"Star{i}", [rect((0.5, 0.5), None, (0.5, 0.5), ((i - 2) * 120, 0), (100, 100)), image("star")])
            for i in range(5)]),
        button("Rate", top(0, 1060, 600, 140), "RATE NOW", [call("RateAppOpenStore")], "#4CAF50", tap=True),
        button("Later", top(0, 1220, 600, 110), "LATER", [call("ShowHideRateApp", False)], "#8A93A6", 48, tap=True),
    ])

    error = window("ErrorWindow", "errorAnim", "gui_window_controller", [
        card(660, 600),
        obj("Title", [top(0, 720, 800, 110), text("OOPS!", 76, "#3E4A61")]),
        obj("Body", [top(0, 840, 760, 150), text("Something went wrong. Please try again later.", 46,
                                                 "#5B667D", bold=False)]),
        button("Ok", top(0, 1060, 520, 130), "OK", [call("ShowHideError", False)], "#4CAF50", tap=True),
    ])

    # ---- Win window -------------------------------------------------------------------
    def bar_helper(bar_id):
        # On the win window's root, which stays active: the bar's fill routine starts
        # before the animators have switched the window and the bar's part on.
        return {"type": "AccumulationHelper", "id": bar_id, "fields": {
            "Percents": f"#{bar_id}Text", "FillImage": f"#{bar_id}Fill", "FillSpeed": 9}}

    def accumulation_bar(bar_id):
        return obj("AccumulationBar", [stretch()], [
            obj("Back", [stretch(), image("progress_bg", sliced=True)]),
            obj("Fill", [stretch(6), image("progress_fill", "#FFB300", type="Filled", fillMethod="Horizontal",
                                           fillAmount=0)], id=f"{bar_id}Fill"),
            obj("Percent", [stretch(), text("0%", 48, "#FFFFFF")], id=f"{bar_id}Text")])

    def prize_part(prefix, take_hint_id, take_hint_name):
        return obj("Prize", [stretch()], [
            obj("Title", [top(0, 960, 800, 100), text("NEW SKIN!", 72, "#FFD23F")]),
            button("GetSkin", top(0, 1120, 640, 150), "GET IT", [call("GetAccumulatedSkin")], "#FF9800",
                   icon=None),
            hint(take_hint_name, take_hint_id, 1280),
            button("LoseSkin", top(0, 1380, 520, 110), "NO, THANKS", [call("LoseAccumulatedSkin")], "#8A93A6", 46),
        ], active=False)

    continue_win = group("ContinueGroupWin", "continueWinAnim", [
        button("Continue", top(0, 1240, 640, 160), "CONTINUE", [call("NextLevel", False)], "#4CAF50", 66),
    ])
    multiply = group("MultiplyCoinsGroup", "multiplyAnim", [
        button("Multiply", top(0, 1140, 680, 170), "GET x3", [call("NextLevel", True)], "#FF9800", 66),
        hint("NoAdsHint", "hintX3Multiply", 1320),
        button("NoThanks", top(0, 1420, 520, 110), "NO, THANKS", [call("NextLevel", False)], "#8A93A6", 46),
    ])
    accumulation = group("AccumulationGroup", "accumulationAnim", [
        obj("Progress", [stretch()], [
            obj("SkinImage", [top(0, 960, 220, 220), image("lock", "#FFFFFF")], id="accSkinImage"),
            obj("Bar", [top(0, 1200, 760, 90)], [accumulation_bar("accBar")]),
            button("Continue", top(0, 1360, 640, 150), "CONTINUE", [call("NextLevel", False)], "#4CAF50",
                   id="accUnlockButton", interactable=False),
        ], active=False),
        prize_part("acc", "hintSkinAccum", "NoAdsHint"),
    ], controller="gui_accumulation_controller")
    both = group("BothMechanicsGroup", "bothAnim", [
        obj("Progress", [stretch()], [
            obj("PrizeProgress", [stretch()], [
                obj("SkinImage", [top(-300, 1020, 170, 170), image("lock", "#FFFFFF")], id="bmSkinImage"),
                obj("Bar", [top(90, 1090, 560, 90)], [accumulation_bar("bmBar")]),
            ], id="bmPrizeProgress"),
            obj("PrizeLabel", [top(90, 1025, 560, 60), text("NEXT SKIN", 40, "#FFD23F")], id="bmPrizeLabel"),
            button("Multiply", top(0, 1240, 680, 170), None, [call("NextLevel", True)], "#FF9800", children=[
                obj("Caption", [rect((0, 0), (1, 0.6), (0.5, 0.5), (0, 0), (-40, 0)), text("GET x3", 62)]),
                obj("Reward", [rect((0, 0.55), (1, 1), (0.5, 0.5), (0, 0), (-40, -10)),
                               text("REWARD: 0", 38, "#FFF3E0")], id="bmRewardText")]),
            hint("NoAdsHint", "hintX3Both", 1420),
            button("NoThanks", top(0, 1500, 520, 110), "NO, THANKS", [call("NextLevel", False)], "#8A93A6", 46,
                   id="bmUnlockButton", interactable=False),
        ], active=False),
        prize_part("bm", "hintSkinBoth", "NoAdsSkinHint"),
    ], controller="gui_accumulation_controller")
    win = window("WinWindow", "winAnim", "gui_window_controller", [
        obj("Header", [top(0, 300, 1000, 160), text("LEVEL COMPLETED", 92, "#FFD23F")]),
        obj("Reward", [top(0, 900, 700, 110)], [
            obj("Coin", [rect((0, 0.5), None, (0.5, 0.5), (90, 0), (90, 90)), image("coin")]),
            obj("Text", [rect((0, 0), (1, 1), (0, 0.5), (160, 0), (-170, 0)),
                         text("REWARD: 0", 64, "#FFFFFF", "MiddleLeft")], id="rewardText")]),
        continue_win, multiply, accumulation, both,
    ], components=[bar_helper("accBar"), bar_helper("bmBar")])

    # ---- Lose window ------------------------------------------------------------------
    countdown = obj("Countdown", [top(0, 930, 240, 240), {"type": "Animator", "id": "countdownAnim", "fields": {
        "controller": "@anim/gui_countdown_controller"}}, {"type": "SkipOrReviveCountdownHandler"}], [
        obj("Back", [stretch(), image("ring", "#FFFFFF33")]),
        obj("Ring", [stretch(), image("ring", "#FFD23F", type="Filled", fillMethod="Radial360", fillAmount=1)]),
        obj("Icon", [rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (110, 110)), image("star")])])
    skip_group = group("SkipOrReviveGroup", "skipAnim", [
        countdown,
        button("UseOffer", top(0, 1230, 680, 170), None, [call("UseSkipOrRevive")], "#FF9800", children=[
            obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-40, -20)), text("REVIVE", 66)],
                id="reviveText")]),
        hint("NoAdsHint", "hintRevive", 1410),
    ])
    continue_lose = group("ContinueGroupLose", "continueLoseAnim", [
        button("Retry", top(0, 1240, 640, 160), "RETRY", [call("RestartGame")], "#4CAF50", 66),
    ])
    lose = window("LoseWindow", "loseAnim", "gui_window_controller", [
        obj("Header", [top(0, 300, 1000, 160), text("LEVEL FAILED", 92, "#FF7043")]),
        skip_group, continue_lose,
    ])

    # ---- Overlays ---------------------------------------------------------------------
    loader = obj("Loader", [stretch(), image(None, "#0B0F1AD9", raycast=True)], [
        obj("Spinner", [rect((0.5, 0.5), None, (0.5, 0.5), (0, -60), (160, 160)),
                        {"type": "Animator", "fields": {"controller": "@anim/gui_spinner_controller"}}], [
            obj("Ring", [stretch(), image("ring", "#FFFFFF", type="Filled", fillMethod="Radial360",
                                           fillAmount=0.75)])]),
        obj("Label", [rect((0.5, 0.5), None, (0.5, 0.5), (0, 110), (800, 100)), text("PLEASE WAIT...", 56)])],
        id="loader", active=False)
    banner = obj("BannersBG", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 170)), image(None, "#1E2433")],
                 id="bannersBg", active=False)
    coin_fly = obj("CoinFly", [stretch(), {"type": "CoinFlyEffect", "fields": {
        "coinSprite": "@sprites/coin", "target": "#coinIcon"}}], id="coinFly")

    gui_fields = {
        "_ScoreController": "#scoreView",
        "CoinsCount": "#coinsCount",
        "WinWindow": "#winAnim", "MultiplyCoinsGroup": "#multiplyAnim", "AccumulationGroup": "#accumulationAnim",
        "BothMechanicsGroup": "#bothAnim", "ContinueGroupWin": "#continueWinAnim",
        "AccumulationSkinImage": "#accSkinImage", "BMAccumulationSkinImage": "#bmSkinImage",
        "AccHelper": "#accBar", "BMAccHelper": "#bmBar",
        "AccumulationUnlockButton": "#accUnlockButton", "BMAccumulationUnlockButton": "#bmUnlockButton",
        "RewardText": "#rewardText", "BMRewardText": "#bmRewardText",
        "BMPrizeProgressGroup": "#bmPrizeProgress", "BMPrizeLabelGroup": "#bmPrizeLabel",
        "DelayForWinWindow": 2,
        "LoseWindow": "#loseAnim", "SkipOrRevieveCountdown": "#countdownAnim", "SkipOrRevieveGroup": "#skipAnim",
        "ContinueGroupLose": "#continueLoseAnim", "ReviveButtonText": "#reviveText", "DelayForLoseWindow": 1.5,
        "SoundAnimator": "#soundSwitch", "MusicAnimator": "#musicSwitch", "VibrationAnimator": "#vibrationSwitch",
        "CurrencyAnimator": "#currencyAnim", "CoinsObject": "#coinsObject", "KeysObject": "#keysObject",
        "KeysActive": [f"#keyOn{i}" for i in range(3)], "KeysInActive": [f"#keyOff{i}" for i in range(3)],
        "SettingsButton": "#settingsButton", "VibrationSettingsSwitcher": "#VibrationRow",
        "SoundsSettingsSwitcher": "#SoundRow", "MusicSettingsSwitcher": "#MusicRow",
        "VibrationSwitcherGroup": "#vibrationGroup", "VibrationOn": "#vibrationOn", "VibrationOff": "#vibrationOff",
        "MainScreenAnimator": "#mainAnim", "ScoreAnimator": "#scoreAnim", "SettingsAnimator": "#settingsAnim",
        "ErrorAnimator": "#errorAnim", "RateAppAnimator": "#rateAnim", "Loader": "#loader",
        "GameStartHelper": "#startArea", "NoAdsButton": "#noAdsButton", "SkinsButton": "#skinsButton",
        # The skins window (tools/make_skins_ui.py writes it), built when first shown, under
        # the reward windows and the coin counter (which stays on while it is open).
        "SkinsWindowTemplate": "@templates/ui/SkinsWindow", "SkinsWindowNextSibling": "#rewards",
        "RestorePurchaseButton": "#restoreButton", "CoinsEffectController": "#coinFly", "BannersBG": "#bannersBg",
        "WithdrawConsentButton": "#consentButton",
        "NoAdsRevive": "#hintRevive", "NoAdsGetX3MultiplyView": "#hintX3Multiply",
        "NoAdsGetSkinAccumView": "#hintSkinAccum", "NoAdsGetX3BothView": "#hintX3Both",
        "NoAdsGetSkinBothView": "#hintSkinBoth",
        # The reward windows (tools/make_rewards_ui.py).
        "DailiesWindow": "#rewards/DailyWindow", "DailiesAnimator": "#rewards/DailyWindow",
    }
    root = obj("GuiCanvas", [{"type": "Canvas", "fields": {"sortingOrder": 20}},
                             {"type": "GuiController", "id": "gui", "fields": gui_fields}],
               [main, score,
                # Under the coin counter too (prize coins fly to it), over the main screen; the
                # win window is hidden whenever one of them opens.
                {"instance": "templates/ui/RewardsWindows", "id": "rewards", "name": "RewardsWindows"},
                currency, banner, settings, rate, error, win, lose,
                summary_block(),
                coin_fly, loader])
    return {"root": root}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/templates/ui/GuiCanvas.json"
    write_template(out, build()["root"], ["The main scene's interface, written by tools/make_gui_canvas.py: "
                                          "edit the script, not this file."], ascii_only=True)


if __name__ == "__main__":
    main()
