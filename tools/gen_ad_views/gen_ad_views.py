#!/usr/bin/env python3
"""Writes the templates of the host-bridge screens: the native advertisement card and icon views, the privacy
consent screen and the bonus level loader.

    python3 tools/gen_ad_views/gen_ad_views.py        # rewrites the files below in assets/UI/

ADCanvasInfo        the card canvas (sortingOrder 500): NativeAd with its picture groups, texts and close button
ADCanvasIconInfo    the icon canvas (sortingOrder 400): the icon card Icon_NativeAd and the mini icon Icon_miniAD
PrivacyConsent      the consent screen of the consent scene (JPrivacyPolicy, JPPDetails, AdaptScreen)
BonusLoad           the bundle loader screen (LoadFromFileExample with its progress bar and error card)

The advert canvases use the 1024 x 576 reference that ADCanvasInfo sets for landscape screens; the other two the
game's 1280 x 720. Node helpers come from the dialog generator, so the look matches the panels.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "gen_dialogs"))
from gen_dialogs import (CARD, DARK, MUTED, ROOT, button, caption, image, label, node, pill_button,  # noqa: E402
                         rect, stretch, write)

UI_LAYER = 5


def canvas(name, order, components, children, reference=(1024, 576), match=1):
    return {"name": name, "layer": UI_LAYER, "rect": {},
            "components": [{"type": "Canvas", "sortingOrder": order},
                           {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": list(reference),
                            "matchWidthOrHeight": match}] + components,
            "children": children}


def calls(target, method):
    return [{"target": target, "method": method}]


def plate(color, radius, raycast=False, shadow=False):
    extra = {"shape": "rounded", "cornerRadius": radius}
    if shadow:
        extra.update(shadow=True, shadowOffset=[0, -8], shadowColor="#00000059", shadowSoftness=18)
    return image(color=color, raycast=raycast, **extra)


def slot(name, r, radius=14, backdrop="#dfe6f3"):
    """A picture slot: a rounded backdrop that shows while the picture is on its way."""
    return node(name, r, [image(color=backdrop, shape="rounded", cornerRadius=radius, preserveAspect=False)])


def close_pair(prefix, view, plate_size, hit_size):
    """The close plate the player sees (the "close background") and the host-sized hit area over it."""
    icon = node(prefix + "CloseIcon", rect((-plate_size / 2 - 6, -plate_size / 2 - 6), (plate_size, plate_size), (1, 1)),
                [image(color="#1e243299", shape="circle", raycast=True), button(calls(view, "clickNativeCloseBg"))],
                [node("X", rect((0, 0), (plate_size * 0.5, plate_size * 0.5)), [image("icons/close", preserveAspect=True)])])
    hit = node(prefix + "CloseBtn", rect((-plate_size / 2 - 6, -plate_size / 2 - 6), (hit_size, hit_size), (1, 1)),
               [image(color="#00ff2200", raycast=True), button(calls(view, "onNativeClose"))])
    return icon, hit


# ---- the card ---------------------------------------------------------------------------------------------------
def ad_canvas_info():
    v = "."
    close_icon, close_btn = close_pair("Ad", v, 52, 52)
    three = node("AdThreeGroup", rect((0, 18), (480, 150)),
                 [image(color="#ffffff40", shape="rounded", cornerRadius=16)],
                 [slot("Image%d" % i, rect((-160 + 160 * i, 0), (150, 112))) for i in range(3)], active=False)
    groups = [
        node("AdImageGroup", rect((0, 18), (480, 190)), [], [slot("AdImage", stretch(), 16)], active=False),
        node("AdSmallGroup", rect((-150, 18), (180, 180)), [], [slot("AdSmallImage", stretch(), 20)], active=False),
        three,
        node("AdVideoGroup", rect((0, 18), (480, 190)), [],
             [slot("Advideo", stretch(), 16, "#1e2432"),
              node("Play", rect((0, 0), (72, 72)), [image(color="#00000088", shape="circle")],
                   [node("Icon", rect((4, 0), (40, 40)), [image("icons/play", preserveAspect=True)])])],
             active=False),
    ]
    text_group = node("AdTextGroup", rect((-100, 34), (300, 74), (0.5, 0)),
                      [image(color="#ffffff00", raycast=True), button(calls(v, "clickNativeTextGroup"))],
                      [label("AdTitle", rect((0, 10), (340, 40)), "", 24, DARK, align="MiddleLeft"),
                       label("AdSourceLine", rect((0, -22), (340, 26)), "", 16, MUTED, bold=False,
                             align="MiddleLeft")])
    text_group["children"][1]["components"][0]["text"] = ""
    action = node("AdBtn", rect((-113, 62), (180, 62), (1, 0)),
                  [image("buttons/pill_orange", raycast=True, imageType="Sliced"), button(calls(v, "clickNativeBtn"))],
                  [label("AdBtnText", stretch((16, 10, 16, 6)), "", 24, "#ffffff", outline=(2, "#00000055"))])
    tag = node("Tag", rect((44, -24), (64, 26), (0, 1)), [image("panels/ad_tag", preserveAspect=True)])
    source = label("AdSourceText", rect((190, -24), (220, 26), (0, 1)), "", 16, MUTED, bold=False,
                   align="MiddleLeft")
    card = node("NativeAd", rect((0, -10), (540, 360)),
                [plate(CARD, 28, raycast=True, shadow=True), button(calls(v, "clickNativeBtn"))],
                [tag, source] + groups + [text_group, action, close_icon, close_btn], active=False)
    # The source line in the text group repeats nothing: the card's source sits by the tag.
    text_group["children"].pop()
    text_group["children"][0]["rect"] = rect((0, 0), (300, 60))
    text_group["children"][0]["components"][0]["fontSize"] = 22
    text_group["children"][0]["components"][0]["bestFitMaxSize"] = 22
    comp = {"type": "ADCanvasInfo", "NativeAd": "NativeAd",
            "AdImageGroup": "NativeAd/AdImageGroup", "AdSmallGroup": "NativeAd/AdSmallGroup",
            "AdThreeGroup": "NativeAd/AdThreeGroup", "AdVideoGroup": "NativeAd/AdVideoGroup",
            "AdTextGroup": "NativeAd/AdTextGroup", "AdImage": "NativeAd/AdImageGroup/AdImage",
            "AdSmallImage": "NativeAd/AdSmallGroup/AdSmallImage",
            "AdThreeImages": ["NativeAd/AdThreeGroup/Image%d" % i for i in range(3)],
            "Advideo": "NativeAd/AdVideoGroup/Advideo", "AdCloseBtn": "NativeAd/AdCloseBtn",
            "AdCloseIcon": "NativeAd/AdCloseIcon", "AdBtn": "NativeAd/AdBtn", "AdBtnText": "NativeAd/AdBtn/AdBtnText",
            "AdSourceText": "NativeAd/AdSourceText", "AdTitle": "NativeAd/AdTextGroup/AdTitle"}
    return canvas("ADCanvasInfo", 500, [comp], [card])


# ---- the icon views ---------------------------------------------------------------------------------------------
def ad_canvas_icon_info():
    v = "."
    close_icon, close_btn = close_pair("Icon_Ad", v, 30, 30)
    icon_card = node("Icon_NativeAd", rect((0, 0), (196, 156)),
                     [plate(CARD, 20, raycast=True, shadow=True), button(calls(v, "clickNativeBtn"))],
                     [node("Icon_AdImageGroup", rect((0, 22), (176, 92)), [], [slot("Icon_AdImage", stretch(), 12)],
                           active=False),
                      node("Icon_AdSmallGroup", rect((0, 22), (92, 92)), [], [slot("Icon_AdSmallImage", stretch(), 12)],
                           active=False),
                      node("Icon_AdThreeGroup", rect((0, 22), (176, 92)), [],
                           [slot("Image0", stretch(), 12)], active=False),
                      node("Icon_AdVideoGroup", rect((0, 22), (176, 92)), [],
                           [slot("Icon_Advideo", stretch(), 12, "#1e2432")], active=False),
                      node("Icon_AdTextGroup", rect((0, 24), (176, 40), (0.5, 0)),
                           [image(color="#ffffff00", raycast=True), button(calls(v, "clickNativeTextGroup"))],
                           [label("Icon_AdTitle", rect((0, 7), (176, 24)), "", 15, DARK),
                            label("Icon_AdSourceText", rect((18, -12), (140, 16)), "", 11, MUTED, bold=False)]),
                      node("Tag", rect((24, 12), (34, 14), (0, 0)), [image("panels/ad_tag", preserveAspect=True)]),
                      close_icon, close_btn], active=False)
    mini_close_icon, mini_close_btn = close_pair("Icon_miniAd", v, 30, 30)
    mini = node("Icon_miniAD", rect((0, 0), (104, 104)),
                [plate("#ffffff", 26, raycast=True, shadow=True), button(calls(v, "clickNativeBtn"))],
                [slot("Icon_miniAdImage", stretch((8, 8, 8, 8)), 20),
                 node("Tag", rect((0, 6), (44, 18), (0.5, 0)), [image("panels/ad_tag", preserveAspect=True)]),
                 mini_close_icon, mini_close_btn], active=False)
    group = node("Icon_NativeGroup", stretch(), [], [icon_card, mini], active=False)
    comp = {"type": "ADCanvasIconInfo", "Icon_NativeGroup": "Icon_NativeGroup",
            "Icon_NativeAd": "Icon_NativeGroup/Icon_NativeAd",
            "Icon_AdImageGroup": "Icon_NativeGroup/Icon_NativeAd/Icon_AdImageGroup",
            "Icon_AdSmallGroup": "Icon_NativeGroup/Icon_NativeAd/Icon_AdSmallGroup",
            "Icon_AdThreeGroup": "Icon_NativeGroup/Icon_NativeAd/Icon_AdThreeGroup",
            "Icon_AdVideoGroup": "Icon_NativeGroup/Icon_NativeAd/Icon_AdVideoGroup",
            "Icon_AdTextGroup": "Icon_NativeGroup/Icon_NativeAd/Icon_AdTextGroup",
            "Icon_AdImage": "Icon_NativeGroup/Icon_NativeAd/Icon_AdImageGroup/Icon_AdImage",
            "Icon_AdSmallImage": "Icon_NativeGroup/Icon_NativeAd/Icon_AdSmallGroup/Icon_AdSmallImage",
            "Icon_AdThreeImages": ["Icon_NativeGroup/Icon_NativeAd/Icon_AdThreeGroup/Image0"],
            "Icon_Advideo": "Icon_NativeGroup/Icon_NativeAd/Icon_AdVideoGroup/Icon_Advideo",
            "Icon_AdCloseBtn": "Icon_NativeGroup/Icon_NativeAd/Icon_AdCloseBtn",
            "Icon_AdCloseIcon": "Icon_NativeGroup/Icon_NativeAd/Icon_AdCloseIcon",
            "Icon_AdBtn": "Icon_NativeGroup/Icon_NativeAd",
            "Icon_AdSourceText": "Icon_NativeGroup/Icon_NativeAd/Icon_AdTextGroup/Icon_AdSourceText",
            "Icon_AdTitle": "Icon_NativeGroup/Icon_NativeAd/Icon_AdTextGroup/Icon_AdTitle",
            "Icon_miniAD": "Icon_NativeGroup/Icon_miniAD",
            "Icon_miniAdImage": "Icon_NativeGroup/Icon_miniAD/Icon_miniAdImage",
            "Icon_miniAdCloseBtn": "Icon_NativeGroup/Icon_miniAD/Icon_miniAdCloseBtn",
            "Icon_miniAdCloseIcon": "Icon_NativeGroup/Icon_miniAD/Icon_miniAdCloseIcon"}
    return canvas("ADCanvasIconInfo", 400, [comp], [group])


# ---- the consent screen -----------------------------------------------------------------------------------------
CONSENT_ZH = ("欢迎来到 Vaulter！开始游戏前，请阅读并同意我们的隐私政策。本游戏只在你的电脑上保存进度和设置，"
              "不收集任何个人信息。")
CONSENT_EN = ("Welcome to Vaulter! Before you play, please read and accept our privacy policy. The game keeps your "
              "progress and settings on this computer only and collects no personal data.")


def link(name, pos, en, zh, target, method):
    return node(name, rect(pos, (300, 44)), [image(color="#ffffff00", raycast=True), button(calls(target, method))],
                [caption("Caption", stretch(), en, zh, 22, "#2f6fd6", min_size=14)])


def privacy_consent():
    card = node("Card", rect((0, -4), (780, 480)), [plate(CARD, 36, raycast=True, shadow=True)], [
        node("Icon", rect((0, -50), (72, 72), (0.5, 1)), [image("icons/privacy", preserveAspect=True)]),
        caption("Title", rect((0, -112), (700, 46), (0.5, 1)), "Privacy and consent", "用户协议与隐私政策", 34, DARK,
                min_size=20),
        node("Body", rect((0, 20), (680, 120)), [
            {"type": "Text", "text": CONSENT_EN, "fontSize": 24, "color": MUTED, "bold": False,
             "alignment": "UpperCenter", "raycastTarget": False, "bestFit": True, "bestFitMinSize": 14,
             "bestFitMaxSize": 24},
            {"type": "LanguageTextComponent", "ChineseText": CONSENT_ZH, "EnglishText": CONSENT_EN}]),
        link("PolicyLink", (-160, -70), "Read the privacy policy", "阅读《隐私政策》", "PolicyWindow", "show"),
        link("HostPolicyLink", (160, -70), "Open the full page", "查看完整页面", ".", "showPP"),
        pill_button("DeclineBtn", (-160, -165), (270, 84), "grey", "Decline", "不同意", on_click=calls(".", "onExit"),
                    text_size=28),
        pill_button("AgreeBtn", (160, -165), (270, 84), "green", "Agree", "同意", icon="check",
                    on_click=calls(".", "onEnter"), text_size=28),
    ])
    view = node("View", stretch(), [], [
        node("Background", stretch(), [image("backgrounds/hub_bg", raycast=True)]),
        node("Dim", stretch(), [image("panels/overlay_dim", raycast=True)]),
        node("Form", stretch(), [], [card])], active=False)
    window_card = node("Card", rect((0, 0), (860, 520)), [plate("#ffffff", 32, raycast=True, shadow=True)], [
        node("Header", rect((0, -44), (0, 88), (0, 1), (1, 1)), [plate("#3a7bd5", 32)],
             [caption("Title", stretch(), "Privacy Policy", "隐私政策", 34, "#ffffff", min_size=18)]),
        node("Viewport", rect((0, 10), (-80, -220), (0, 0), (1, 1)),
             [image(color="#ffffff03", raycast=True), {"type": "RectMask2D"},
              {"type": "ScrollRect", "content": "PolicyWindow/Window/Card/Viewport/Content",
               "viewport": "PolicyWindow/Window/Card/Viewport", "horizontal": False, "vertical": True,
               "movementType": "Clamped"}],
             [node("Content", rect((0, 0), (0, 600), (0, 1), (1, 1), (0.5, 1)), [], [
                 node("Text", stretch((0, 12, 0, 12)), [
                     {"type": "Text", "text": "", "fontSize": 22, "color": "#3b4150", "bold": False,
                      "alignment": "UpperLeft", "raycastTarget": False, "lineSpacing": 1.25}])])]),
        pill_button("CloseBtn", (0, -208), (240, 70), "green", "Got it", "我知道了",
                    on_click=calls("PolicyWindow", "hide"), text_size=26),
    ])
    window = node("PolicyWindow", stretch(),
                  [{"type": "JPPDetails", "contetText": "PolicyWindow/Window/Card/Viewport/Content/Text",
                    "View": "PolicyWindow/Window", "scrollView": "PolicyWindow/Window/Card/Viewport"}],
                  [node("Window", stretch(), [image("panels/overlay_dim", raycast=True)], [window_card],
                        active=False)])
    return canvas("PrivacyConsent", 20,
                  [{"type": "JPrivacyPolicy", "view": "View"},
                   {"type": "AdaptScreen", "formTransForm": "View/Form"}],
                  [view, window], reference=(1280, 720), match=0.5)


# ---- the bonus level loader -------------------------------------------------------------------------------------
def bonus_load():
    bar = node("Bar", rect((0, 120), (640, 60), (0.5, 0)), [image("bars/progress_frame", imageType="Sliced")], [
        node("Fill", stretch((6, 6, 6, 6)),
             [image("bars/progress_fill", imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])])
    error_card = node("Card", rect((0, 0), (640, 320)), [plate(CARD, 32, raycast=True, shadow=True)], [
        node("Icon", rect((0, -56), (72, 72), (0.5, 1)), [image("icons/info", preserveAspect=True)]),
        label("Message", rect((0, 10), (560, 120)), "", 24, DARK, bold=False),
        pill_button("BackBtn", (0, -100), (260, 80), "blue", "Back", "返回", icon="back",
                    on_click=calls(".", "BackToHub"), text_size=28)])
    error = node("ErrorView", stretch(), [image("panels/overlay_dim", raycast=True)], [error_card], active=False)
    return canvas("BonusLoad", 20,
                  [{"type": "LoadFromFileExample", "sceneName": "BonusLevel", "LodingImage": "Form/Bar/Fill",
                    "errorView": "ErrorView", "errorText": "ErrorView/Card/Message"},
                   {"type": "AdaptScreen", "formTransForm": "Form"}],
                  [node("Background", stretch(), [image("backgrounds/loading_bg_2", raycast=True)]),
                   node("Form", stretch(), [], [
                       node("Banner", rect((0, -130), (760, 150), (0.5, 1)), [plate("#1e2432b3", 36)], [
                           caption("Title", rect((0, 22), (700, 60)), "Bonus level", "奖励关卡", 44, "#ffd24a",
                                   outline=(3, "#00000088"), min_size=24),
                           caption("Subtitle", rect((0, -34), (700, 40)), "Loading the bonus level pack...",
                                   "正在载入奖励关卡包……", 24, "#ffffff", bold=False, min_size=14)]),
                       bar]),
                   error],
                  reference=(1280, 720), match=0.5)


TEMPLATES = {"ADCanvasInfo": ad_canvas_info, "ADCanvasIconInfo": ad_canvas_icon_info,
             "PrivacyConsent": privacy_consent, "BonusLoad": bonus_load}


def main():
    for name, make in TEMPLATES.items():
        write(os.path.join(ROOT, "assets", "UI", name + ".json"), make())
    print("wrote %d templates" % len(TEMPLATES))


if __name__ == "__main__":
    main()
