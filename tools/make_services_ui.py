#!/usr/bin/env python3
"""Writes the services' interface templates under assets/templates/services/: the
developer panel with the frame-rate toggle, the consent screen, and the editor's fake
banner and full-screen ad canvases:  python3 tools/make_services_ui.py

Fixed texts carry localization keys (a LocalizationController on each root lists them);
the editor-set text is the English one. Positions are 1080x1920 reference units, y down.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uigen import Keys, call, obj, rect, stretch, text, write_template  # noqa: E402
import uigen  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates", "services")


def image(color="#FFFFFF", sprite=None, raycast=False):
    """These panels are flat colours or sliced sprites."""
    return uigen.image(sprite, color, sliced=bool(sprite), raycast=raycast)


def button(name, placement, caption_component, calls, color="#4CAF50", id=None, caption_id=None, interactable=True):
    return obj(name, [placement, image(color, "button", raycast=True),
                      {"type": "Button", "fields": {"onClick": calls, "interactable": interactable}}],
               [obj("Label", [stretch(10), caption_component], id=caption_id)], id=id)


def input_field(name, placement, hint_component, id, content="Standard", hint_id=None):
    return obj(name, [placement, image("#FFFFFF", "panel", raycast=True),
                      {"type": "InputField", "fields": {"textComponent": "#" + id + "Text",
                                                        "placeholder": "#" + id + "Hint",
                                                        "contentType": content, "characterLimit": 32}}],
               [obj("Text", [stretch(16), text("", 40, "#27364A", "MiddleLeft")], id=id + "Text"),
                obj("Placeholder", [stretch(16), hint_component], id=id + "Hint")], id=id)


def write(name, root, comment):
    write_template(os.path.join(OUT, name + ".json"), root,
                   [comment, "Made by tools/make_services_ui.py: edit that and run it again."])


def dev_canvas():
    k = Keys()
    dev = "#devPanel"
    row = lambda y, h=90: rect((0, 0), (0, 0), (0, 0), (30, y), (0, h))

    def at(x, y, w, h=90):
        return rect((0, 0), (0, 0), (0, 0), (x, y), (w, h))

    # Above the fake banner strip (170 units) so the banner never covers the panel.
    panel = obj("Panel", [rect((0, 1), (1, 1), (0.5, 1), (0, -180), (0, 560)), image("#141C27D9", raycast=True)], [
        obj("Title", [at(30, 20, 500, 70), k.text("dev_title", "devTitle", "DEVELOPER", 44, "#F6C945", "MiddleLeft")],
            id="devTitle"),
        obj("CurrentCohort", [at(560, 20, 490, 70), text("", 38, "#FFFFFF", "MiddleRight")], id="devCurrentCohort"),
        obj("CohortLabel", [at(30, 110, 200), k.text("dev_cohort", "devCohortLabel", "Cohort", 38, "#FFFFFF",
                                                     "MiddleLeft")], id="devCohortLabel"),
        input_field("CohortInput", at(230, 110, 420),
                    k.text("dev_cohort_hint", "devCohortHint", "cohort name", 36, "#8A94A6", "MiddleLeft"),
                    "devCohort"),
        button("ApplyCohort", at(670, 110, 380),
               k.text("dev_apply", "devApplyCohortLabel", "Apply", 40), [call(dev, "VANTOR_DEV_CANVAS",
                                                                               "ApplyCohort_GUIAction")],
               caption_id="devApplyCohortLabel"),
        obj("CohortList", [at(230, 220, 420), image("#FFFFFF", "panel", raycast=True),
                           {"type": "Dropdown", "fields": {"captionText": "#devDropdownCaption"}}],
            [obj("Caption", [stretch(16), text("", 40, "#27364A", "MiddleLeft")], id="devDropdownCaption")],
            id="devDropdown"),
        button("ApplyCohortV2", at(670, 220, 380),
               k.text("dev_apply", "devApplyCohortV2Label", "Apply", 40), [call(dev, "VANTOR_DEV_CANVAS",
                                                                                 "ApplyCohort_V2_GUIAction")],
               caption_id="devApplyCohortV2Label"),
        obj("CurrentLevel", [at(30, 330, 200), text("", 38, "#FFFFFF", "MiddleLeft")], id="devCurrentLevel"),
        input_field("LevelInput", at(230, 330, 420),
                    k.text("dev_level_hint", "devLevelHint", "level number", 36, "#8A94A6", "MiddleLeft"),
                    "devLevel", "IntegerNumber"),
        button("ApplyLevel", at(670, 330, 380),
               k.text("dev_apply", "devApplyLevelLabel", "Apply", 40), [call(dev, "VANTOR_DEV_CANVAS",
                                                                              "ApplyLevel_GUIAction")],
               caption_id="devApplyLevelLabel"),
        obj("FrameRate", [at(30, 440, 600), image("#00000000", raycast=True),
                          {"type": "Toggle", "fields": {"graphic": "#devFpsCheck", "onValueChanged": [
                              call("#devFps", "FrameRateCounterComponent", "Activate")]}}], [
            obj("Box", [at(0, 10, 70, 70), image("#FFFFFF", "panel")], [
                obj("Check", [stretch(12), image("#4CAF50")], id="devFpsCheck")]),
            obj("Label", [at(90, 0, 500), k.text("dev_fps", "devFpsLabel", "Frame rate", 38, "#FFFFFF",
                                                 "MiddleLeft")], id="devFpsLabel")], id="devFpsToggle"),
    ])
    root = obj("DevCanvas", [
        {"type": "Canvas", "fields": {"sortingOrder": 60}},
        {"type": "EditorOnlyObject"},
        {"type": "VANTOR_DEV_CANVAS", "id": "devPanelComponent", "fields": {
            "_cohort": "#devCohort", "_level": "#devLevel", "_dropdownCohorts": "#devDropdown",
            "_currentCohort": "#devCurrentCohort", "_currentLevel": "#devCurrentLevel"}},
        {"type": "FrameRateCounterComponent", "id": "devFpsComponent", "fields": {"_toggle": "#devFpsToggle"}},
        k.controller(),
    ], [panel], id="devPanel")
    # The frame-rate component sits on the root too: "#devFps" names the root.
    root["id"] = "devPanel"
    txt = json.dumps(root).replace('"#devFps"', '"#devPanel"')
    write("DevCanvas", json.loads(txt), "The developer panel (as the editor only): cohort and level for the next start, "
                                        "and the frame-rate readout's toggle.")


def consent_canvas():
    k = Keys()
    g = "#consent"
    screen = obj("Screen", [stretch(), image("#000000B3", raycast=True)], [
        obj("Panel", [rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (900, 1000)), image("#FFFFFF", "panel")], [
            obj("Title", [rect((0.5, 0), None, (0.5, 0), (0, 50), (800, 110)),
                          k.text("gdpr_title_text", "gdprTitle", "YOUR PRIVACY", 64, "#27364A")], id="gdprTitle"),
            obj("Body", [rect((0.5, 0), None, (0.5, 0), (0, 180), (800, 380)),
                         k.text("gdpr_upper_text", "gdprBody", "We and our partners use data from your device to show "
                                "ads and improve the game. You can withdraw your consent at any time in the settings.",
                                40, "#3E4A61")], id="gdprBody"),
            obj("Privacy", [rect((0.5, 0), None, (0.5, 0), (0, 570), (800, 70)), image("#00000000", raycast=True),
                            {"type": "Button", "fields": {"onClick": [call(g, "VantorGDPRCanvas", "OpenUrl_GUIAction")]}}],
                [obj("Label", [stretch(), k.text("gdpr_privacy", "gdprPrivacy", "Privacy policy", 38, "#1E88E5")],
                     id="gdprPrivacy")]),
            obj("Accept", [rect((0.5, 0), None, (0.5, 0), (0, 660), (800, 110)), image("#00000000", raycast=True),
                           {"type": "Button", "fields": {"onClick": [call(g, "VantorGDPRCanvas",
                                                                          "AcceptClick_GUIAction")]}}], [
                obj("Box", [rect((0, 0.5), None, (0, 0.5), (0, 0), (80, 80)), image("#E0E4EA", "panel")], [
                    obj("Ticked", [stretch(12), image("#4CAF50")], id="gdprTicked", active=False)]),
                obj("Label", [rect((0, 0), (1, 1), (0, 0.5), (100, 0), (-100, 0)),
                              k.text("gdpr_accept", "gdprAcceptLabel", "I agree to the processing of my data", 38,
                                     "#27364A", "MiddleLeft")], id="gdprAcceptLabel"),
                obj("AcceptInactive", [rect((0, 0.5), None, (0, 0.5), (0, 0), (80, 80)), image("#4CAF5040")],
                    id="gdprAcceptInactive", active=False)], id="gdprAccept"),
            obj("Ok", [rect((0.5, 1), None, (0.5, 1), (0, -40), (500, 130)), image("#4CAF50", "button", raycast=True),
                       {"type": "Button", "fields": {"interactable": False, "onClick": [
                           call(g, "VantorGDPRCanvas", "OKClick_GUIAction")]}}], [
                obj("Label", [stretch(), k.text("gdpr_ok", "gdprOkLabel", "OK", 56)], id="gdprOkLabel"),
                obj("OkInactive", [stretch(), image("#9AA3B0", "button")], id="gdprOkInactive")], id="gdprOk"),
        ])], id="consentScreen", active=False)
    root = obj("ConsentCanvas", [
        {"type": "Canvas", "fields": {"sortingOrder": 80}},
        {"type": "VantorGDPRCanvas", "fields": {
            "_screen": "#consentScreen", "_acceptedState": "#gdprTicked", "_acceptBtn": "#gdprAccept",
            "_acceptInactiveImg": "#gdprAcceptInactive", "_okBtn": "#gdprOk", "_okInactiveImg": "#gdprOkInactive",
            "_gdprTitleText": "#gdprTitle", "_gdprUpperText": "#gdprBody"}},
        k.controller(),
    ], [screen], id="consent")
    write("ConsentCanvas", root, "The consent screen: shown by VantorGDPR.CheckGDPR while no decision is stored.")


def fake_banner():
    k = Keys()
    banner = obj("Banner", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 170)), image("#263238", raycast=True)], [
        obj("Label", [stretch(), k.text("ad_banner", "fakeBannerLabel", "BANNER AD", 48, "#FFD23F")],
            id="fakeBannerLabel")], id="fakeBanner", active=False)
    root = obj("VantorFakeBannerEditorAdsCanvas", [
        {"type": "Canvas", "fields": {"sortingOrder": 90}},
        {"type": "VantorFakeBannerEditorAdsCanvas", "fields": {"Canvas": "#fakeBanner"}},
        k.controller()], [banner])
    write("VantorFakeBannerEditorAdsCanvas", root, "The editor's imitation banner, up while an ad SDK shows its banner.")


def fake_fullscreen():
    k = Keys()
    fs = "#fakeFs"
    page = obj("Page", [stretch(), image("#101820F2", raycast=True)], [
        obj("Rewarded", [rect((0.5, 0), None, (0.5, 0), (0, 600), (1000, 140)),
                         k.text("ad_rewarded", "fakeRewarded", "REWARDED VIDEO", 80, "#FFD23F")],
            id="fakeRewarded"),
        obj("Interstitial", [rect((0.5, 0), None, (0.5, 0), (0, 600), (1000, 140)),
                             k.text("ad_interstitial", "fakeInterstitial", "INTERSTITIAL", 80, "#4FC3F7")],
            id="fakeInterstitial"),
        obj("Provider", [rect((0.5, 0), None, (0.5, 0), (0, 780), (1000, 100)), text("", 56, "#FFFFFF")],
            id="fakeProvider"),
        obj("Close", [rect((0.5, 1), None, (0.5, 1), (0, -260), (520, 150)), image("#E53935", "button", raycast=True),
                      {"type": "Button", "fields": {"onClick": [call(fs, "VantorFakeFSEditorAdsCanvas",
                                                                     "Close_GUIAction")]}}],
            [obj("Label", [stretch(), k.text("ad_close", "fakeCloseLabel", "CLOSE", 60)], id="fakeCloseLabel")]),
    ], id="fakePage", active=False)
    root = obj("VantorFakeFSEditorAdsCanvas", [
        {"type": "Canvas", "fields": {"sortingOrder": 95}},
        {"type": "VantorFakeFSEditorAdsCanvas", "fields": {"Rewarded": "#fakeRewarded",
                                                          "Interstitial": "#fakeInterstitial", "Canvas": "#fakePage",
                                                          "ProviderName": "#fakeProvider"}},
        k.controller()], [page], id="fakeFs")
    write("VantorFakeFSEditorAdsCanvas", root, "The editor's imitation full-screen ad: the provider's name and a "
                                               "close button over whatever an ad SDK plays.")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    dev_canvas()
    consent_canvas()
    fake_banner()
    fake_fullscreen()
