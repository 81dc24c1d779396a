#!/usr/bin/env python3
"""Writes the templates of the level-end and dialog panels and of the level-end menus of the gameplay HUD.

    python3 tools/gen_dialogs/gen_dialogs.py          # rewrites the files below in assets/

Panels (assets/UI/<Name>.json): WinPanel, LostPanel, PausePanel, GetCoinsPanel, BrawnPanel, UnlockPanel,
SettingPanel, ExitPanel, LogoutPanel, MsgPanel, TipsPanel, SidebarPanel.
HUD parts (assets/Level/<Name>.json): GameOverMenu (the classic results bar with stars, gold and the skip),
ReviveMenu (the revive offer) and ReviveOffer (what opens it when the clock runs out).

Every panel is a full-screen root with the panel component, a dimmed backdrop as its first child (it fades with the
panel) and a stretched "Form" holding one rounded card with a ribbon title. Layout is in reference pixels of the
1280 x 720 canvas. Captions carry both languages (LanguageTextComponent) and shrink to fit their box (best fit),
so both fit on one line.
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPR = "UI/Sprites/"
UI_LAYER = 5

DARK = "#2c3550"
MUTED = "#5a6478"
CARD = "#f7f9ff"
BUTTON_COLORS = {"normalColor": "#ffffff", "highlightedColor": "#f2f2f2", "pressedColor": "#c8c8c8",
                 "disabledColor": "#ffffffff", "colorMultiplier": 1, "fadeDuration": 0.08}


# ---- nodes ------------------------------------------------------------------------------------------------------
def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax if amax else amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0, 0, 0)):
    """Fills the parent, less (left, bottom, right, top)."""
    l, b, r, t = inset
    return rect(((l - r) / 2, (b - t) / 2), (-(l + r), -(b + t)), (0, 0), (1, 1))


def node(name, r, components=(), children=(), active=True):
    n = {"name": name, "layer": UI_LAYER, "rect": r}
    if not active:
        n["active"] = False
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, color=None, raycast=False, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = SPR + sprite
    if color:
        c["color"] = color
    c["raycastTarget"] = raycast
    c.update(extra)
    return c


def text_component(s, size, color, bold=True, align="MiddleCenter", outline=None, fit=True, min_size=None):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "bold": bold, "alignment": align,
         "raycastTarget": False}
    if outline:
        c["outlineWidth"] = outline[0]
        c["outlineColor"] = outline[1]
    if fit:
        c["bestFit"] = True
        c["bestFitMinSize"] = min_size or max(12, size // 2)
        c["bestFitMaxSize"] = size
    return c


def caption(name, r, en, zh, size, color=DARK, bold=True, align="MiddleCenter", outline=None, min_size=None):
    """A text the player reads, in both languages."""
    return node(name, r, [text_component(en, size, color, bold, align, outline, True, min_size),
                          {"type": "LanguageTextComponent", "ChineseText": zh, "EnglishText": en}])


def label(name, r, s, size, color=DARK, bold=True, align="MiddleCenter", outline=None, fit=True):
    """A text the code fills (numbers, messages)."""
    return node(name, r, [text_component(s, size, color, bold, align, outline, fit)])


def button(on_click=None):
    c = {"type": "Button", "colors": BUTTON_COLORS}
    if on_click:
        c["onClick"] = on_click
    return c


WHITE_OUTLINE = (2, "#00000066")


def round_button(name, pos, size, color, icon, en=None, zh=None, caption_color=DARK, on_click=None, active=True):
    """A round button with a white glyph and, below it, a short caption."""
    children = [node("Icon", rect((0, size * 0.03), (size * 0.55, size * 0.55)),
                     [image("icons/" + icon, preserveAspect=True)])]
    if en:
        children.append(caption("Caption", rect((0, -size / 2 - 16), (size + 56, 30)), en, zh, 22, caption_color,
                                min_size=14))
    return node(name, rect(pos, (size, size)),
                [image("buttons/round_" + color, raycast=True, preserveAspect=True), button(on_click)], children,
                active)


def pill_button(name, pos, size, color, en, zh, icon=None, icon_sprite=None, on_click=None, amin=(0.5, 0.5),
                text_size=30, active=True):
    """A pill button with its caption inside, and an icon at its left when given."""
    w, h = size
    children = []
    text_left = 28
    pic = icon_sprite or ("icons/" + icon if icon else None)
    if pic:
        s = h * 0.5
        children.append(node("Icon", rect((30 + s / 2, 4), (s, s), (0, 0.5)), [image(pic, preserveAspect=True)]))
        text_left = 30 + s + 6
    children.append(caption("Caption", stretch((text_left, 18, 28, 10)), en, zh, text_size, "#ffffff",
                            outline=WHITE_OUTLINE, min_size=14))
    return node(name, rect(pos, size, amin),
                [image("buttons/pill_" + color, raycast=True, imageType="Sliced", pixelsPerUnitMultiplier=1),
                 button(on_click)], children, active)


def close_button(name="CloseBtn", on_click=None):
    return node(name, rect((-22, -22), (76, 76), (1, 1)),
                [image("buttons/round_red", raycast=True, preserveAspect=True), button(on_click)],
                [node("Icon", rect((0, 2), (42, 42)), [image("icons/close", preserveAspect=True)])])


def card(size, pos=(0, 0), children=(), color=CARD):
    return node("Card", rect(pos, size),
                [image(color=color, raycast=True, shape="rounded", cornerRadius=36, shadow=True,
                       shadowOffset=[0, -10], shadowColor="#00000066", shadowSoftness=24)], children)


def ribbon(en, zh, blue=False, width=500):
    h = width * 128 / 560
    outline = (3, "#1c3f8a99") if blue else (3, "#a0400099")
    return node("Ribbon", rect((0, -8), (width, h), (0.5, 1)),
                [image("panels/ribbon_blue" if blue else "panels/ribbon_title", preserveAspect=True)],
                [caption("Title", stretch((90, 30, 90, 22)), en, zh, 38, "#ffffff", outline=outline,
                         min_size=20)])


def glow(pos, size, color="#fff3b0cc"):
    return node("Glow", rect(pos, size), [image("panels/glow", color=color)])


def picture(name, pos, size, sprite):
    return node(name, rect(pos, size), [image(sprite, preserveAspect=True)])


def cost_chip(name, pos, en, zh):
    """A small note under a start button: what it costs."""
    return node(name, rect(pos, (260, 34)), [image(color="#e8eef9", shape="rounded", cornerRadius=17)],
                [node("Icon", rect((22, 0), (28, 28), (0, 0.5)), [image("items/stamina_small", preserveAspect=True)]),
                 caption("Caption", stretch((40, 2, 10, 2)), en, zh, 20, MUTED, bold=False, min_size=12)])


def panel(name, fields, form_children, dim_inset=(0, 0, 0, 0), buttons=(), pop_in=False):
    component = {"type": name, "formTransForm": "Form"}
    if buttons:
        component["buttons"] = list(buttons)
        component["OpenButtnAnime"] = pop_in
        component["fadeTime"] = 0.6
    component.update(fields)
    return node(name, stretch(), [component],
                [node("Dim", stretch(dim_inset), [image("panels/overlay_dim", raycast=True)]),
                 node("Form", stretch(), [], form_children)])


# ---- the result and pause panels -------------------------------------------------------------------------------
# The classic results bar (GameOverMenu, on the HUD) sits in the top 150 units of the screen while a result panel is
# up: the result panels leave that strip undimmed and clickable, and put their card below it.
RESULT_STRIP = 150


def place_badge(pos=(205, 40)):
    """The finishing place of a race beside the card's picture; hidden until the level end fills it in."""
    root = "Form/Card/PlaceBadge"
    return node("PlaceBadge", rect(pos, (150, 116)), [
        image(color="#f2b51d", shape="rounded", cornerRadius=22, shadow=True, shadowOffset=[0, -5],
              shadowColor="#00000040"),
        {"type": "RacePlaceBadge", "placeText": root + "/Place", "fieldText": root + "/Field", "plate": root}], [
        label("Place", rect((0, 14), (136, 58)), "1st", 44, "#ffffff", outline=WHITE_OUTLINE),
        label("Field", rect((0, -32), (136, 30)), "of 5", 24, "#ffffff"),
    ], active=False)


def win_panel():
    c = card((620, 440), (0, -RESULT_STRIP / 2 + 5), [
        glow((0, 58), (360, 300)),
        picture("Trophy", (0, 58), (176, 176), "items/trophy"),
        caption("Subtitle", rect((0, -50), (540, 40)), "Next level unlocked!", "下一关已解锁！", 28, DARK),
        round_button("HomeBtn", (-210, -122), 96, "blue", "home", "Home", "首页"),
        round_button("RestartBtn", (-90, -122), 96, "green", "retry", "Replay", "重玩"),
        pill_button("NextBtn", (110, -116), (250, 96), "orange", "NEXT", "下一关", icon="next"),
        cost_chip("Cost", (110, -186), "Costs 1 stamina", "消耗1点体力"),
        ribbon("LEVEL COMPLETE", "恭喜过关"),
        place_badge(),
    ])
    return panel("WinPanel", {"nextBtn": "Form/Card/NextBtn", "restartBtn": "Form/Card/RestartBtn",
                              "homeBtn": "Form/Card/HomeBtn", "subtitle": "Form/Card/Subtitle",
                              "placeBadge": "Form/Card/PlaceBadge"},
                 [c], dim_inset=(0, 0, 0, RESULT_STRIP),
                 buttons=["Form/Card/HomeBtn", "Form/Card/RestartBtn", "Form/Card/NextBtn"], pop_in=True)


def lost_panel():
    c = card((620, 440), (0, -RESULT_STRIP / 2 + 5), [
        glow((0, 58), (330, 280), "#ffd0c8aa"),
        node("Badge", rect((0, 58), (168, 168)), [image(color="#ff6b5e", shape="circle", shadow=True,
                                                        shadowOffset=[0, -6], shadowColor="#00000040")],
             [picture("Icon", (0, 0), (100, 100), "icons/retry")]),
        caption("Subtitle", rect((0, -50), (540, 40)), "So close! Give it another go.", "差一点点！再试一次吧。", 28, DARK),
        round_button("HomeBtn", (-170, -122), 96, "blue", "home", "Home", "首页"),
        pill_button("RestartBtn", (70, -116), (290, 96), "green", "RETRY", "再来一次", icon="retry"),
        cost_chip("Cost", (70, -186), "Costs 1 stamina", "消耗1点体力"),
        ribbon("LEVEL FAILED", "挑战失败", blue=True),
        place_badge(),
    ])
    return panel("LostPanel", {"restartBtn": "Form/Card/RestartBtn", "homeBtn": "Form/Card/HomeBtn",
                               "subtitle": "Form/Card/Subtitle", "placeBadge": "Form/Card/PlaceBadge"},
                 [c], dim_inset=(0, 0, 0, RESULT_STRIP),
                 buttons=["Form/Card/HomeBtn", "Form/Card/RestartBtn"], pop_in=True)


def pause_panel():
    # Shown while the game stands still: no pop-in of the buttons (it would wait for game time).
    c = card((600, 380), (0, -10), [
        round_button("HomeBtn", (-180, 12), 110, "blue", "home", "Home", "首页"),
        round_button("RestartBtn", (0, 12), 110, "orange", "retry", "Restart", "重新开始"),
        round_button("ResumeBtn", (180, 12), 110, "green", "resume", "Resume", "继续"),
        cost_chip("Cost", (0, -130), "Restart costs 1 stamina", "重新开始消耗1点体力"),
        ribbon("PAUSED", "暂停", blue=True),
    ])
    return panel("PausePanel", {"restartBtn": "Form/Card/RestartBtn", "homeBtn": "Form/Card/HomeBtn",
                                "resumeBtn": "Form/Card/ResumeBtn"}, [c])


# ---- offers ------------------------------------------------------------------------------------------------------
def offer_panel(name, title_en, title_zh, sprite, amount, amount_color, glow_color, sub_en, sub_zh):
    c = card((580, 440), (0, -10), [
        glow((0, 60), (360, 300), glow_color),
        picture("Picture", (0, 62), (190, 190), sprite),
        label("Amount", rect((0, -58), (300, 56)), amount, 48, amount_color, outline=(3, "#00000055"), fit=False),
        caption("Subtitle", rect((0, -100), (520, 30)), sub_en, sub_zh, 22, MUTED, bold=False),
        pill_button("NoBtn", (-135, -166), (220, 84), "grey", "No thanks", "不了", text_size=26),
        pill_button("FreeBtn", (125, -166), (260, 84), "green", "Get free", "免费领取",
                    icon_sprite="items/video_ad_small", text_size=28),
        ribbon(title_en, title_zh),
    ])
    return panel(name, {"noBtn": "Form/Card/NoBtn", "freeBtn": "Form/Card/FreeBtn"}, [c],
                 buttons=["Form/Card/NoBtn", "Form/Card/FreeBtn"], pop_in=True)


def get_coins_panel():
    return offer_panel("GetCoinsPanel", "FREE COINS", "免费金币", "items/coin_pile", "+2500", "#ffc229", "#fff3b0cc",
                       "Watch a short video to get the coins", "观看一段视频即可领取金币")


def brawn_panel():
    return offer_panel("BrawnPanel", "GET STAMINA", "领取体力", "items/stamina_pack", "+2", "#4cd964", "#d8ffd0cc",
                       "Watch a short video to get 2 stamina", "观看一段视频即可领取2点体力")


def unlock_panel():
    c = card((580, 440), (0, -10), [
        glow((0, 62), (340, 300), "#d8e8ffcc"),
        picture("Picture", (0, 64), (190, 190), "items/unlock_level"),
        caption("Subtitle", rect((0, -62), (520, 40)), "Watch a video to unlock the next level",
                "观看视频，立即解锁下一关", 26, DARK),
        pill_button("UnLockBtn", (0, -150), (300, 90), "green", "UNLOCK", "解锁", icon_sprite="items/video_ad_small"),
        close_button(),
        ribbon("UNLOCK LEVEL", "解锁关卡", width=440),
    ])
    return panel("UnlockPanel", {"unLockBtn": "Form/Card/UnLockBtn", "closeBtn": "Form/Card/CloseBtn"}, [c],
                 buttons=["Form/Card/UnLockBtn"], pop_in=True)


# ---- settings and confirmations ------------------------------------------------------------------------------------
def switch_row(name, y, icon, en, zh, open_name, close_name):
    return node(name, rect((0, y), (500, 84)), [image(color="#e8eef9", shape="rounded", cornerRadius=24)], [
        node("Badge", rect((44, 0), (60, 60), (0, 0.5)), [image(color="#5b8def", shape="circle")],
             [picture("Icon", (0, 0), (38, 38), "icons/" + icon)]),
        caption("Caption", rect((90, 0), (220, 44), (0, 0.5), pivot=(0, 0.5)), en, zh, 28, DARK, align="MiddleLeft"),
        # The "open" switch shows while the channel is on; pressing it switches the channel off, and back.
        node(open_name, rect((-80, 0), (120, 60), (1, 0.5)),
             [image("bars/toggle_on", raycast=True, preserveAspect=True), button()]),
        node(close_name, rect((-80, 0), (120, 60), (1, 0.5)),
             [image("bars/toggle_off", raycast=True, preserveAspect=True), button()], active=False),
    ])


def setting_panel():
    c = card((600, 470), (0, -14), [
        switch_row("Music", 112, "music_on", "Music", "音乐", "MusicOpenBtn", "MusicCloseBtn"),
        switch_row("Sound", 18, "sound_on", "Sound", "音效", "SoundOpenBtn", "SoundCloseBtn"),
        # The mail line and the log-out button wait for the channel to allow them.
        node("Email", rect((0, -62), (500, 40)),
             [text_component("Email:", 22, MUTED, False, "MiddleCenter", None, True, 12)], active=False),
        node("Buttons", rect((0, -150), (520, 90)),
             [{"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleCenter"}], [
                 pill_button("ExitBtn", (0, 0), (230, 84), "red", "Quit", "退出游戏", icon="exit", text_size=28),
                 pill_button("LogoutBtn", (0, 0), (230, 84), "blue", "Log out", "退出登录", icon="logout",
                             text_size=28, active=False),
             ]),
        close_button(),
        ribbon("SETTINGS", "设置", blue=True, width=440),
    ])
    return panel("SettingPanel", {
        "closeBtn": "Form/Card/CloseBtn",
        "musicOpenBtn": "Form/Card/Music/MusicOpenBtn", "musicCloseBtn": "Form/Card/Music/MusicCloseBtn",
        "soundOpenBtn": "Form/Card/Sound/SoundOpenBtn", "soundCloseBtn": "Form/Card/Sound/SoundCloseBtn",
        "exitBtn": "Form/Card/Buttons/ExitBtn", "logoutBtn": "Form/Card/Buttons/LogoutBtn",
        "email": "Form/Card/Email"}, [c])


def confirm_panel(name, title_en, title_zh, icon, icon_color, text_en, text_zh, yes_en, yes_zh, yes_color):
    c = card((540, 360), (0, -10), [
        node("Badge", rect((0, 52), (104, 104)), [image(color=icon_color, shape="circle")],
             [picture("Icon", (0, 0), (62, 62), "icons/" + icon)]),
        caption("Message", rect((0, -28), (480, 40)), text_en, text_zh, 28, DARK),
        pill_button("NoBtn", (-120, -112), (210, 84), "grey", "Cancel", "取消", text_size=28),
        pill_button("YesBtn", (120, -112), (210, 84), yes_color, yes_en, yes_zh, text_size=28),
        ribbon(title_en, title_zh, blue=True, width=460),
    ])
    return panel(name, {"noBtn": "Form/Card/NoBtn", "yesBtn": "Form/Card/YesBtn"}, [c],
                 buttons=["Form/Card/NoBtn", "Form/Card/YesBtn"], pop_in=True)


def exit_panel():
    return confirm_panel("ExitPanel", "QUIT GAME", "退出游戏", "exit", "#ff6b5e",
                         "Are you sure you want to quit?", "确定要退出游戏吗？", "Quit", "退出", "red")


def logout_panel():
    return confirm_panel("LogoutPanel", "LOG OUT", "退出登录", "logout", "#5b8def",
                         "Log out of this account?", "确定要退出当前账号吗？", "Log out", "确定", "blue")


def msg_panel():
    c = card((540, 320), (0, -10), [
        node("Message", rect((0, 16), (470, 120)),
             [text_component("", 28, DARK, True, "MiddleCenter", None, True, 16)]),
        pill_button("OkBtn", (0, -100), (240, 84), "green", "OK", "确定", icon="check"),
        ribbon("NOTICE", "提示", blue=True, width=440),
    ])
    return panel("MsgPanel", {"message": "Form/Card/Message", "okBtm": "Form/Card/OkBtn"}, [c],
                 buttons=["Form/Card/OkBtn"], pop_in=True)


def tips_panel():
    c = card((500, 420), (0, -10), [
        glow((0, 56), (340, 300)),
        # Sized to the picture's own size when the reward is set.
        node("Image", rect((0, 56), (128, 128)), [image("items/coin", preserveAspect=True)]),
        node("Times", rect((-26, -62), (40, 50), pivot=(1, 0.5)),
             [text_component("×", 40, "#ff8a1f", True, "MiddleRight", (3, "#00000040"), False)]),
        label("Count", rect((-22, -62), (200, 60), pivot=(0, 0.5)), "0", 50, "#ff8a1f", align="MiddleLeft",
              outline=(3, "#00000040"), fit=False),
        pill_button("GetBtn", (0, -148), (260, 90), "gold", "COLLECT", "领取", icon="check"),
        ribbon("YOU GOT", "恭喜获得", width=460),
    ])
    return panel("TipsPanel", {"image": "Form/Card/Image", "countText": "Form/Card/Count",
                               "getBtn": "Form/Card/GetBtn",
                               "sprites": [SPR + "items/coin", SPR + "items/stamina"]}, [c],
                 buttons=["Form/Card/GetBtn"], pop_in=True)


def sidebar_panel():
    c = card((560, 400), (0, -10), [
        glow((0, 50), (320, 280)),
        picture("Picture", (0, 52), (170, 170), "items/gift_gold"),
        caption("Message", rect((0, -62), (500, 40)), "Start from the side bar for gifts!",
                "从侧边栏进入游戏，领取更多奖励！", 26, DARK),
        pill_button("OkBtn", (0, -134), (260, 88), "orange", "Go", "去看看", icon="play"),
        close_button(),
        ribbon("SIDE BAR", "侧边栏", width=420),
    ])
    return panel("SidebarPanel", {"okBtm": "Form/Card/OkBtn", "closeBtn": "Form/Card/CloseBtn"}, [c],
                 buttons=["Form/Card/OkBtn"], pop_in=True)


# ---- the HUD's level-end menus ----------------------------------------------------------------------------------
BAR = "#131f45"


def strip_plate(name, children, active=True, color=BAR):
    """The results bar across the top of the screen (over the HUD's clock and health bar while it is up)."""
    edge = node("Edge", rect((0, 2), (0, 4), (0, 0), (1, 0), pivot=(0.5, 0)), [image(color="#ffc229")])
    return node(name, rect((0, -RESULT_STRIP / 2), (0, RESULT_STRIP), (0, 1), (1, 1)),
                [image(color=color, raycast=True, shadow=True, shadowOffset=[0, -6], shadowColor="#00000055",
                       shadowSoftness=16)], [edge] + list(children), active)


def gold_chip(name, pos, text_name, en="Gold", zh="金条"):
    # Gold (the save record's, won here, spent in the garage) has its own bars icon and name: the hub's coins are
    # another currency.
    return node(name, rect(pos, (150, 100)), [], [
        caption("Caption", rect((0, 30), (150, 28)), en, zh, 20, "#c8d4f0", bold=False),
        node("Icon", rect((-40, -12), (48, 48)), [image("items/gold", preserveAspect=True)]),
        node("Plus", rect((-8, -12), (20, 44)), [text_component("+", 30, "#ffd34d", True, "MiddleCenter", None, False)]),
        label(text_name, rect((4, -12), (80, 44), pivot=(0, 0.5)), "0", 32, "#ffd34d", align="MiddleLeft",
              fit=False),
    ])


def game_over_menu():
    stars = [node("Star%d" % (i + 1), rect((-96 + 96 * i, -4), (84, 84)),
                  [image("items/star_empty", preserveAspect=True)]) for i in range(3)]
    win = strip_plate("WinUI", [
        caption("Best", rect((-270, 0), (120, 40)), "Best", "最佳", 24, "#c8d4f0", bold=False),
        node("Stars", rect((0, 0), (300, 100)), [], stars),
        gold_chip("Gold", (250, 0), "GoldReward"),
    ], active=False)
    skip_dialog = node("SkipUI", stretch(), [image(color="#1f3470", raycast=True)], [
        caption("Question", rect((-110, 0), (440, 44)), "Skip this level for 500 gold?", "花费500金条跳过本关？", 26,
                "#ffffff"),
        pill_button("YesBtn", (180, 0), (130, 70), "green", "Yes", "确定", text_size=24,
                    on_click=[{"target": ".", "method": "skipLevelYesClick"}]),
        pill_button("NoBtn", (290, 0), (100, 70), "grey", "No", "取消", text_size=24,
                    on_click=[{"target": ".", "method": "skipLevelNoClick"}]),
    ], active=False)
    # The gold stands alone in the middle when there is no skip to offer.
    fail = strip_plate("FailUI", [
        node("Row", rect((0, 0), (900, 110)),
             [{"type": "HorizontalLayoutGroup", "spacing": 60, "childAlignment": "MiddleCenter"}], [
                 gold_chip("Gold", (0, 0), "FreeMode"),
                 pill_button("SkipButton", (0, 0), (320, 84), "gold", "Skip level · 500", "跳过本关 · 500",
                             icon_sprite="items/gold", text_size=26, active=False,
                             on_click=[{"target": ".", "method": "skipButtonClick"}]),
             ]),
        skip_dialog,
    ], active=False)
    # The two popups take the bar's place while they are up (an opaque plate over the result's).
    rank_up = strip_plate("RankUp", [
        picture("Badge", (-290, 0), (80, 80), "items/rank"),
        caption("Title", rect((-150, 18), (180, 40)), "Rank up!", "升级啦！", 30, "#ffffff"),
        node("Rank", rect((-150, -22), (180, 34)), [], [
            caption("Caption", rect((-30, 0), (110, 34), pivot=(1, 0.5)), "Rank", "等级", 22, "#c8d4f0", bold=False,
                    align="MiddleRight"),
            label("Value", rect((-22, 0), (80, 34), pivot=(0, 0.5)), "2", 26, "#ffffff", align="MiddleLeft",
                  fit=False)]),
        node("Reward", rect((60, 0), (120, 60)), [], [
            node("Icon", rect((-30, 0), (44, 44)), [image("items/gold", preserveAspect=True)]),
            label("Value", rect((-4, 0), (80, 44), pivot=(0, 0.5)), "50", 30, "#ffd34d", align="MiddleLeft",
                  fit=False)]),
        pill_button("CollectBtn", (240, 0), (180, 76), "gold", "Collect", "领取", text_size=26,
                    on_click=[{"target": "RankUp", "method": "giveReward"}, {"target": "RankUp", "method": "Hide"}]),
    ], active=False, color="#1b2a5c")
    congrats = strip_plate("Congrats", [
        picture("Badge", (-290, 0), (80, 80), "items/trophy"),
        caption("Title", rect((-120, 0), (240, 44)), "Well done!", "太棒了！", 32, "#ffffff"),
        node("Reward", rect((60, 0), (120, 60)), [], [
            node("Icon", rect((-30, 0), (44, 44)), [image("items/gold", preserveAspect=True)]),
            label("Value", rect((-4, 0), (80, 44), pivot=(0, 0.5)), "50", 30, "#ffd34d", align="MiddleLeft",
                  fit=False)]),
        pill_button("CollectBtn", (240, 0), (180, 76), "gold", "Collect", "领取", text_size=26,
                    on_click=[{"target": "Congrats", "method": "giveReward"},
                              {"target": "Congrats", "method": "Hide"}]),
    ], active=False, color="#1b2a5c")
    rank_up["components"].append({"type": "LevelUpMenuManager", "Reward": 50, "requiredCoins": "RankUp/Reward/Value",
                                  "rankText": "RankUp/Rank/Value"})
    congrats["components"].append({"type": "CongratsPopup", "Reward": 50, "requiredCoins": "Congrats/Reward/Value"})
    menu = node("GameOverMenu", stretch(), [{
        "type": "GameOverMenuManager", "WinUI": "WinUI", "FailUI": "FailUI", "SkipUI": "FailUI/SkipUI",
        "skipButton": "FailUI/Row/SkipButton", "goldReward": "WinUI/Gold/GoldReward",
        "freeMode": "FailUI/Row/Gold/FreeMode",
        "starsList": ["WinUI/Stars/Star1", "WinUI/Stars/Star2", "WinUI/Stars/Star3"],
        "starsSpriteList": [SPR + "items/star_full", SPR + "items/star_empty"]}],
        [win, fail, rank_up, congrats], active=False)
    return menu


def revive_menu():
    c = card((600, 420), (0, -10), [
        glow((0, 64), (330, 290), "#d8e8ffcc"),
        picture("Picture", (0, 66), (170, 170), "items/stopwatch"),
        caption("Message", rect((0, -50), (540, 40)), "Back to the last checkpoint with a full clock?",
                "回到上一个检查点，时间重新开始？", 26, DARK),
        pill_button("NoBtn", (-140, -138), (220, 86), "grey", "Give up", "放弃", text_size=28,
                    on_click=[{"target": ".", "method": "NoRevive"}]),
        pill_button("YesBtn", (120, -138), (270, 86), "green", "Revive", "复活", icon_sprite="items/video_ad_small",
                    text_size=30, on_click=[{"target": ".", "method": "YesRevive"}]),
        node("Ribbon", rect((0, -8), (500, 500 * 128 / 560), (0.5, 1)),
             [image("panels/ribbon_title", preserveAspect=True)],
             [caption("Title", stretch((90, 30, 90, 22)), "TIME'S UP!", "时间快到了！", 38, "#ffffff",
                      outline=(3, "#a0400099"), min_size=20)]),
    ])
    # AdShowOnE: the revive offer is a placement of its own when it shows.
    return node("ReviveMenu", stretch(), [{"type": "ReviveMenuManager", "playerCarSpawner": None}, {"type": "AdShowOnE"}],
                [node("Dim", stretch(), [image("panels/overlay_dim", raycast=True)]), node("Form", stretch(), [], [c])],
                active=False)


def revive_offer():
    return {"name": "ReviveOffer", "components": [{"type": "ReviveOffer", "secondsLeft": 1.0}]}


# ---- writing --------------------------------------------------------------------------------------------------------
PANELS = {
    "WinPanel": win_panel, "LostPanel": lost_panel, "PausePanel": pause_panel,
    "GetCoinsPanel": get_coins_panel, "BrawnPanel": brawn_panel, "UnlockPanel": unlock_panel,
    "SettingPanel": setting_panel, "ExitPanel": exit_panel, "LogoutPanel": logout_panel,
    "MsgPanel": msg_panel, "TipsPanel": tips_panel, "SidebarPanel": sidebar_panel,
}
HUD_PARTS = {"GameOverMenu": game_over_menu, "ReviveMenu": revive_menu, "ReviveOffer": revive_offer}


def write(path, tree):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    for name, make in PANELS.items():
        write(os.path.join(ROOT, "assets", "UI", name + ".json"), make())
    for name, make in HUD_PARTS.items():
        write(os.path.join(ROOT, "assets", "Level", name + ".json"), make())
    print("wrote %d panel templates and %d HUD parts" % (len(PANELS), len(HUD_PARTS)))


if __name__ == "__main__":
    main()
