#!/usr/bin/env python3
"""Writes the classic menus: the hub scene with its classic menu screens, popups and the garage stage, the level
button template of the classic level grid, and the classic pause menu of the gameplay HUD.

    python3 tools/gen_menus/gen_menus.py          # rewrites the files below in assets/

assets/scenes/UIScene.json   the hub scene: MenuScene, the camera and light of the garage stage, the stage with
                             the five display cars, and "ClassicMenus" (switched off until the hub opens it): a
                             canvas beneath the panel canvas with the four screens, the counters and the popups.
assets/Menus/LevelButton.json  one button of the classic level grid (built per level file at run time).
assets/Level/ClassicPauseMenu.json  the classic pause menu (a part of the HUD).

Layout is in reference pixels of the 1280 x 720 canvas. Captions carry both languages (LanguageTextComponent) and
shrink to fit their box (best fit). Buttons call the menus through template calls (registered messages).
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "gen_dialogs"))
import gen_dialogs as g  # noqa: E402  (the shared panel-building helpers)

from gen_dialogs import (DARK, MUTED, CARD, rect, stretch, node, image, caption, label, button, round_button,  # noqa: E402
                         pill_button, close_button, card, ribbon, glow, picture)

ROOT = g.ROOT
MENUS = "ClassicMenus"
SCREENS = MENUS + "/Screens"
POPUPS = MENUS + "/Popups"

# The garage stage: the car shown stands here (VehicleMenuManager.stagePosition), a leaving car drives to TARGET.
STAGE = (-24.36, 1.51, 13.45)
WHEEL_DROP = 0.47  # from a car's origin down to the bottom of its tyres
TARGET = (STAGE[0] + 14, STAGE[1], STAGE[2] + 2)


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = str(arg)
    return c


def on(*calls):
    return list(calls)


def menus_call(method, arg=None):
    return call(MENUS, method, arg)


def back_plate(name="Backdrop", sprite="backgrounds/loading_bg_1", tint="#ffffff"):
    """A full-screen picture under a screen."""
    return node(name, stretch(), [image(sprite, color=tint, raycast=True)])


def shade(name="Shade", color="#0b1530aa"):
    return node(name, stretch(), [image("panels/white", color=color)])


def title(en, zh, y=-128, width=540):
    return node("Title", rect((0, y), (width, width * 128 / 560), (0.5, 1)), [image("panels/ribbon_title", preserveAspect=True)],
                [caption("Text", stretch((100, 34, 100, 26)), en, zh, 38, "#ffffff", outline=(3, "#a0400099"),
                         min_size=20)])


# ---- counters and the back button -------------------------------------------------------------------------------
def counter(name, x, icon, text_name, value="0", right=18):
    return node(name, rect((x, -44), (190, 56), (1, 1)),
                [image("panels/counter_bg", imageType="Sliced", pixelsPerUnitMultiplier=1)],
                [node("Icon", rect((8, 0), (60, 60), (0, 0.5)), [image(icon, preserveAspect=True)]),
                 label(text_name, stretch((64, 6, right, 6)), value, 28, "#ffffff", outline=(2, "#00000066"))])


def top_bar():
    return node("TopBar", stretch(), [], [
        node("BackButton", rect((70, -60), (96, 96), (0, 1)),
             [image("buttons/round_blue", raycast=True, preserveAspect=True), button(on(menus_call("handleBackMenu")))],
             [node("Icon", rect((0, 3), (52, 52)), [image("icons/back", preserveAspect=True)])]),
        counter("Gold", -575, "items/gold", "Value", right=44),
        counter("Cash", -345, "items/cash", "Value"),
        counter("Rank", -115, "items/rank", "Value"),
        node("AddGold", rect((-502, -44), (44, 44), (1, 1)),
             [image("buttons/round_green", raycast=True, preserveAspect=True), button(on(menus_call("AdGold")))],
             [node("Icon", rect((0, 1), (26, 26)), [image("icons/plus", preserveAspect=True)])]),
    ])


# ---- main menu --------------------------------------------------------------------------------------------------
def main_menu():
    return node("MainMenu", stretch(), [], [
        back_plate(sprite="backgrounds/loading_bg_1"),
        shade(color="#0b153055"),
        glow((0, 150), (760, 360), "#ffe9a0aa"),
        picture("Logo", (0, 150), (720, 225), "logo/vaulter_logo"),
        caption("Tagline", rect((0, 18), (760, 44)), "Classic garage · buy, upgrade and drive",
                "经典车库 · 购买、改装、驰骋", 30, "#ffffff", outline=(2, "#00000088")),
        pill_button("DriveButton", (0, -92), (360, 118), "orange", "DRIVE", "出发", icon="play",
                    on_click=on(menus_call("StartMenuDrive")), text_size=44),
        round_button("SettingsButton", (-450, -250), 104, "blue", "settings", "Settings", "设置", "#ffffff",
                     on(menus_call("openSettings"))),
        round_button("RateButton", (-255, -250), 104, "gold", "star", "Rate us", "评分", "#ffffff",
                     on(menus_call("openRateUs"))),
        round_button("MoreGamesButton", (-60, -250), 104, "purple", "more_games", "More games", "更多游戏", "#ffffff",
                     on(menus_call("MoreGames"))),
        round_button("SocialButton", (135, -250), 104, "green", "mail", "Follow us", "关注我们", "#ffffff",
                     on(menus_call("FB"))),
        round_button("HubButton", (330, -250), 104, "red", "home", "Hub", "大厅", "#ffffff",
                     on(menus_call("BackToHub"))),
        node("PromoIcon", rect((-120, 110), (176, 200), (1, 0)), [], [
            node("PromoImage", rect((0, 16), (150, 150)),
                 [image("menus/promo_1", raycast=True, shape="rounded", cornerRadius=28, shadow=True,
                        shadowOffset=[0, -6], shadowColor="#00000066", shadowSoftness=14),
                  button(on(menus_call("PromoteGame")))]),
            caption("Caption", rect((0, -80), (180, 32)), "New game!", "新游戏！", 24, "#ffffff",
                    outline=(2, "#00000088"), min_size=14),
        ]),
    ])


# ---- garage -----------------------------------------------------------------------------------------------------
def stat_row(name, y, icon, en, zh):
    return node(name, rect((0, y), (360, 64), (0.5, 1)), [], [
        node("Icon", rect((30, -8), (44, 44), (0, 0.5)), [image("icons/" + icon, color="#2c3550", preserveAspect=True)]),
        caption("Label", rect((64, 14), (280, 26), (0, 0.5), pivot=(0, 0.5)), en, zh, 22, MUTED, align="MiddleLeft",
                min_size=14),
        node("Frame", rect((64, -14), (280, 26), (0, 0.5), pivot=(0, 0.5)),
             [image("bars/stat_frame", imageType="Sliced", pixelsPerUnitMultiplier=1)], [
                 node("Next", stretch((4, 4, 4, 4)),
                      [image("bars/stat_fill_next", imageType="Filled", fillMethod="Horizontal", fillAmount=0.6)]),
                 node("Now", stretch((4, 4, 4, 4)),
                      [image("bars/stat_fill", imageType="Filled", fillMethod="Horizontal", fillAmount=0.5)]),
             ]),
    ])


def garage():
    G = SCREENS + "/Garage"
    stats = G + "/Stats"
    bars = lambda row: [stats + "/" + row + "/Frame/Next", stats + "/" + row + "/Frame/Now"]  # noqa: E731
    actions = G + "/Actions"
    manager = {
        "type": "VehicleMenuManager",
        "GarageCars": ["GarageStage/Car%d" % n for n in range(1, 6)],
        "menuManger": MENUS, "carLock": G + "/CarLock", "target": "GarageStage/Exit", "speed": 16,
        "stagePosition": list(STAGE),
        "BuyButton": actions + "/BuyButton", "UpgradeButton": actions + "/UpgradeButton",
        "FullyUpgradedButton": actions + "/FullyUpgradedButton",
        "BuyPrice": actions + "/BuyButton/Price/Value", "UpgradePrice": actions + "/UpgradeButton/Price/Value",
        "SpeedBars": bars("Speed"), "AccBars": bars("Acceleration"), "CtrlBars": bars("Control"),
        "N2oBars": bars("Nitro"),
    }
    stat_card = node("Stats", rect((40, -120), (380, 370), (0, 1), pivot=(0, 1)),
                     [image(color="#f7f9ffee", shape="rounded", cornerRadius=30, shadow=True, shadowOffset=[0, -8],
                            shadowColor="#00000055", shadowSoftness=20)], [
        caption("Heading", rect((0, -32), (330, 40), (0.5, 1)), "PERFORMANCE", "性能", 28, DARK),
        stat_row("Speed", -92, "stat_speed", "Speed", "速度"),
        stat_row("Acceleration", -156, "stat_accel", "Acceleration", "加速"),
        stat_row("Control", -220, "stat_control", "Control", "操控"),
        stat_row("Nitro", -284, "stat_nitro", "Nitro", "氮气"),
        node("Legend", rect((0, 22), (330, 24), (0.5, 0)), [], [
            node("NowSwatch", rect((24, 0), (28, 12), (0, 0.5)), [image("bars/stat_fill")]),
            caption("Now", rect((44, 0), (120, 24), (0, 0.5), pivot=(0, 0.5)), "now", "当前", 18, MUTED,
                    bold=False, align="MiddleLeft", min_size=12),
            node("NextSwatch", rect((176, 0), (28, 12), (0, 0.5)), [image("bars/stat_fill_next")]),
            caption("Next", rect((196, 0), (130, 24), (0, 0.5), pivot=(0, 0.5)), "next upgrade", "下次改装", 18,
                    MUTED, bold=False, align="MiddleLeft", min_size=12),
        ]),
    ])

    def price_chip(icon):
        return node("Price", rect((0, 60), (180, 40), (0.5, 0.5)), [image(color="#1b2340cc", shape="rounded", cornerRadius=20)], [
            node("Icon", rect((22, 0), (34, 34), (0, 0.5)), [image(icon, preserveAspect=True)]),
            label("Value", stretch((42, 2, 12, 2)), "0", 26, "#ffffff"),
        ])

    buy = pill_button("BuyButton", (0, 0), (300, 100), "gold", "BUY", "购买", icon="shop",
                      on_click=on(menus_call("openCarUnlockPopup")))
    buy["children"].append(price_chip("items/gold"))
    upgrade = pill_button("UpgradeButton", (0, 0), (300, 100), "green", "UPGRADE", "改装", icon="plus",
                          on_click=on(menus_call("openCarUpGradePopup")), active=False)
    upgrade["children"].append(price_chip("items/cash"))
    full = pill_button("FullyUpgradedButton", (0, 0), (300, 100), "grey", "FULLY UPGRADED", "已满级", icon="check",
                       active=False)
    return node("Garage", stretch(), [manager], [
        node("FloorGlow", rect((0, 0), (1280, 200), (0.5, 0), (0.5, 0), pivot=(0.5, 0)),
             [image("panels/white", color="#0b153066")]),
        stat_card,
        node("CarLock", rect((90, 70), (150, 150)), [image("items/lock", preserveAspect=True)], active=False),
        round_button("PreviousButton", (-150, 40), 110, "blue", "arrow_left",
                     on_click=on(call(G, "loadPreviousCar"))),
        round_button("NextCarButton", (560, 40), 110, "blue", "arrow_right", on_click=on(call(G, "loadNextCar"))),
        node("Actions", rect((130, 92), (300, 100), (0.5, 0)), [], [buy, upgrade, full]),
        pill_button("DriveButton", (-190, 92), (300, 100), "orange", "NEXT", "下一步", icon="next",
                    on_click=on(menus_call("openGameModesMenu")), amin=(1, 0)),
    ])


# ---- mode selection ---------------------------------------------------------------------------------------------
def mode_card(name, x, sprite, en, zh, sub_en, sub_zh, mode):
    return node(name, rect((x, -20), (400, 380)),
                [image(color=CARD, raycast=True, shape="rounded", cornerRadius=36, shadow=True, shadowOffset=[0, -10],
                       shadowColor="#00000066", shadowSoftness=24),
                 button(on(call(SCREENS + "/ModeSelect", "SelectMode", mode)))], [
        node("Picture", rect((0, -24), (352, 220), (0.5, 1), pivot=(0.5, 1)),
             [image(sprite, shape="rounded", cornerRadius=24)]),
        caption("Name", rect((0, 100), (360, 48), (0.5, 0)), en, zh, 38, DARK),
        caption("Sub", rect((0, 56), (360, 34), (0.5, 0)), sub_en, sub_zh, 22, MUTED, bold=False, min_size=14),
    ])


def mode_select():
    return node("ModeSelect", stretch(), [{"type": "ModeSelectionMenu", "menuManger": MENUS}], [
        back_plate(sprite="backgrounds/loading_bg_2"),
        shade(color="#0b1530aa"),
        title("CHOOSE A MODE", "选择模式"),
        mode_card("FreeRide", -230, "menus/mode_free", "FREE RIDE", "自由驾驶", "Open plateau, no clock",
                  "开阔高地，不计时", 1),
        mode_card("Levels", 230, "menus/mode_level", "LEVELS", "关卡模式", "Gates, stars and the clock",
                  "关门、星星与计时", 2),
    ])


# ---- environments and the level grid -----------------------------------------------------------------------------
ENVIRONMENTS = [("Sky Islands", "天空群岛"), ("Sunset Bay", "落日海湾"), ("Frost Peaks", "冰雪峰顶")]


def env_card(n):
    en, zh = ENVIRONMENTS[n - 1]
    path = SCREENS + "/EnvironmentSelect/Environments/Env%d" % n
    return node("Env%d" % n, rect(((n - 2) * 275, 0), (250, 172), (0.5, 0.5)),
                [image(color=CARD, raycast=True, shape="rounded", cornerRadius=28, shadow=True, shadowOffset=[0, -8],
                       shadowColor="#00000066", shadowSoftness=18),
                 button(on(call(SCREENS + "/EnvironmentSelect", "SelectEnviornMent", n))),
                 {"type": "EnvironmentLockController", "EnvironmentId": n, "lockOverLay": path + "/Lock",
                  "priceText": path + "/Lock/Price/Value", "selectedMark": path + "/Selected"}], [
        node("Selected", stretch((-8, -8, -8, -8)),
             [image(color="#ff9f1c", shape="rounded", cornerRadius=34)], active=False),
        node("Face", stretch(), [image(color=CARD, shape="rounded", cornerRadius=28)]),
        node("Picture", rect((0, -10), (206, 116), (0.5, 1), pivot=(0.5, 1)),
             [image("menus/env_%d" % n, shape="rounded", cornerRadius=20)]),
        caption("Name", rect((0, 24), (230, 34), (0.5, 0)), en, zh, 26, DARK, min_size=14),
        node("Lock", rect((0, -10), (206, 116), (0.5, 1), pivot=(0.5, 1)),
             [image(color="#0b1530b0", shape="rounded", cornerRadius=20)], [
            node("Icon", rect((0, 18), (64, 64)), [image("items/lock", preserveAspect=True)]),
            node("Price", rect((0, -36), (150, 36)), [image(color="#1b2340", shape="rounded", cornerRadius=18)], [
                node("Icon", rect((20, 0), (30, 30), (0, 0.5)), [image("items/gold", preserveAspect=True)]),
                label("Value", stretch((36, 2, 10, 2)), "0", 24, "#ffe27a"),
            ]),
        ]),
    ])


def environment_select():
    E = SCREENS + "/EnvironmentSelect"
    envs = [env_card(n) for n in (1, 2, 3)]
    return node("EnvironmentSelect", stretch(),
                [{"type": "EnviornmentSelectionMenu", "menuManger": MENUS},
                 {"type": "LevelSelectionMenuManager", "menuManger": MENUS, "levelsList": [],
                  "levelButtonTemplate": "Menus/LevelButton", "grid": E + "/Levels/Grid"}], [
        back_plate(sprite="backgrounds/hub_bg"),
        shade(color="#0b1530b8"),
        title("WORLD AND LEVEL", "世界与关卡"),
        node("Environments", rect((0, 88), (840, 180)), [], envs),
        node("Levels", rect((0, 16), (1180, 330), (0.5, 0), pivot=(0.5, 0)),
             [image(color="#f7f9ffe8", shape="rounded", cornerRadius=30, shadow=True, shadowOffset=[0, -8],
                    shadowColor="#00000055", shadowSoftness=20)], [
            caption("Heading", rect((0, -26), (700, 36), (0.5, 1)), "LEVELS · tap one to drive it in the chosen world",
                    "关卡 · 点击即在所选世界出发", 26, DARK, min_size=14),
            # Eight levels a row: fifteen levels fill two rows.
            node("Grid", stretch((20, 8, 20, 50)),
                 [{"type": "GridLayoutGroup", "cellSize": [112, 136], "spacing": [14, 4],
                   "constraint": "FixedColumnCount", "constraintCount": 8, "childAlignment": "MiddleCenter"}]),
        ]),
    ])


def level_button():
    return {
        "name": "LevelButton", "layer": g.UI_LAYER, "rect": rect((0, 0), (112, 136)),
        "components": [{"type": "LevelUIController", "levelID": 1, "freeLockedImage": "VideoLock",
                        "lockImage": "Lock", "levelButton": "Button", "levelButtonCurrent": "Current",
                        "levelNoText": "Number", "starsList": ["Stars/Star0", "Stars/Star1", "Stars/Star2"],
                        "starsSpriteList": ["UI/Sprites/items/star_full_small", "UI/Sprites/items/star_empty_small"]}],
        "children": [
            node("Button", rect((0, 12), (96, 104)), [image("buttons/level_tile", raycast=True), button()]),
            node("Current", rect((0, 12), (96, 104)), [image("buttons/level_tile_current", raycast=True), button()],
                 active=False),
            # The locks keep the number readable above their sign.
            node("VideoLock", rect((0, 12), (96, 104)), [image("buttons/level_tile_locked", raycast=True), button()], [
                node("Icon", rect((0, -22), (50, 50)), [image("items/lock_video", preserveAspect=True)])], active=False),
            node("Lock", rect((0, 12), (96, 104)), [image("buttons/level_tile_locked")], [
                node("Icon", rect((0, -22), (44, 44)), [image("items/lock", preserveAspect=True)])], active=False),
            label("Number", rect((0, 32), (90, 50)), "1", 38, "#ffffff", outline=(3, "#00000066")),
            node("Stars", rect((0, -52), (104, 30)), [], [
                node("Star%d" % i, rect((-30 + 30 * i, 0), (28, 28)), [image("items/star_empty_small", preserveAspect=True)])
                for i in range(3)]),
        ],
    }


# ---- popups -----------------------------------------------------------------------------------------------------
def popup(name, components, size, children, title_en, title_zh, closable=True, blue=False, active=False):
    kids = list(children)
    if closable:
        kids.append(close_button(on_click=on(menus_call("CloseSubMenu"))))
    kids.append(ribbon(title_en, title_zh, blue=blue, width=min(520, size[0] - 40)))
    return node(name, stretch(), list(components), [
        node("Dim", stretch(), [image("panels/overlay_dim", raycast=True)]),
        card(size, (0, -10), kids),
    ], active)


def price_line(name, y, icon, text_name="Value", color=DARK):
    return node(name, rect((0, y), (260, 60)), [image(color="#e8eef9", shape="rounded", cornerRadius=30)], [
        node("Icon", rect((36, 0), (50, 50), (0, 0.5)), [image(icon, preserveAspect=True)]),
        label(text_name, stretch((70, 4, 20, 4)), "0", 34, color),
    ])


def confirm_buttons(yes_calls, yes_en="YES", yes_zh="确定", yes_color="green"):
    return [
        pill_button("NoButton", (-120, -120), (200, 84), "grey", "CANCEL", "取消", on_click=on(menus_call("CloseSubMenu"))),
        pill_button("YesButton", (120, -120), (200, 84), yes_color, yes_en, yes_zh, icon="check", on_click=yes_calls),
    ]


def setting_popup():
    P = POPUPS + "/Settings"
    C = P + "/Card"

    def choice(name, x, icon, en, zh, index):
        return node(name, rect((x, -40), (150, 150)),
                    [image("buttons/choice_normal", raycast=True, preserveAspect=True),
                     button(on(call(P, "ChangeController", index)))], [
            node("Icon", rect((0, 8), (80, 80)), [image("icons/" + icon, color="#2c3550", preserveAspect=True)]),
            caption("Caption", rect((0, -98), (170, 30)), en, zh, 22, DARK, min_size=12),
        ])

    pics = lambda: ["UI/Sprites/buttons/choice_normal", "UI/Sprites/buttons/choice_selected"]  # noqa: E731
    comp = {"type": "SettingMenuManger", "buttons": C + "/Buttons", "Tilt": C + "/Tilt", "Steering": C + "/Wheel",
            "buttonsSprite": pics(), "TiltSprite": pics(), "SteeringSprite": pics(), "toggleSound": C + "/Sound/Toggle"}
    return popup("Settings", [comp], (660, 500), [
        node("Sound", rect((0, 140), (520, 70)), [], [
            node("Icon", rect((30, 0), (56, 56), (0, 0.5)), [image("icons/sound_on", color="#2c3550", preserveAspect=True)]),
            caption("Label", rect((80, 0), (280, 40), (0, 0.5), pivot=(0, 0.5)), "Sound", "声音", 30, DARK,
                    align="MiddleLeft"),
            node("Toggle", rect((-70, 0), (128, 64), (1, 0.5)),
                 [image("bars/toggle_off", raycast=True, preserveAspect=True),
                  {"type": "Toggle", "isOn": True, "graphic": C + "/Sound/Toggle/On"}],
                 [node("On", stretch(), [image("bars/toggle_on", preserveAspect=True)])]),
        ]),
        caption("Steering", rect((0, 64), (520, 36)), "Steering", "操控方式", 28, MUTED),
        choice("Buttons", -180, "control_buttons", "Buttons", "按键", 0),
        choice("Tilt", 0, "control_tilt", "Tilt", "重力感应", 1),
        choice("Wheel", 180, "control_wheel", "Wheel", "方向盘", 2),
        caption("TiltNote", rect((0, -200), (600, 30)), "Tilt: gamepad stick or mouse left/right",
                "重力感应：手柄摇杆或鼠标左右", 20, MUTED, bold=False, min_size=12),
    ], "SETTINGS", "设置", blue=True)


def car_popup(name, upgrade):
    C = POPUPS + "/" + name + "/Card"
    comp = {"type": "CarUnlockPopupMenu", "requiredCoins": C + "/Price/Value", "isUpgrade": upgrade}
    if upgrade:
        texts = ("Upgrade this car? +10 % on every rating.", "改装这辆车？各项性能提升10%。", "UPGRADE CAR", "改装车辆",
                 "items/cash", call(SCREENS + "/Garage", "upgrade"))
    else:
        texts = ("Buy this car?", "购买这辆车？", "BUY CAR", "购买车辆", "items/gold", call(SCREENS + "/Garage", "Unlock"))
    q_en, q_zh, t_en, t_zh, icon, confirm = texts
    return popup(name, [comp], (600, 420), [
        caption("Question", rect((0, 70), (520, 44)), q_en, q_zh, 28, DARK, min_size=14),
        price_line("Price", -10, icon),
    ] + confirm_buttons(on(confirm, menus_call("CloseSubMenu"))), t_en, t_zh)


def out_of_cash_popup():
    C = POPUPS + "/OutOfCash/Card"
    comp = {"type": "OutOfCashMenu", "totalCoins": C + "/Total/Value", "requiredCoins": C + "/Required/Value",
            "menuManger": MENUS}
    return popup("OutOfCash", [comp], (620, 470), [
        caption("Text", rect((0, 130), (540, 40)), "Not enough gold for this!", "金币不足！", 28, DARK, min_size=14),
        caption("TotalLabel", rect((-150, 62), (200, 30)), "You have", "当前拥有", 22, MUTED, bold=False),
        caption("RequiredLabel", rect((150, 62), (200, 30)), "Still missing", "还差", 22, MUTED, bold=False),
        node("Total", rect((-150, 14), (240, 60)), [image(color="#e8eef9", shape="rounded", cornerRadius=30)], [
            node("Icon", rect((32, 0), (46, 46), (0, 0.5)), [image("items/gold", preserveAspect=True)]),
            label("Value", stretch((62, 4, 16, 4)), "0", 32, DARK)]),
        node("Required", rect((150, 14), (240, 60)), [image(color="#ffe6e0", shape="rounded", cornerRadius=30)], [
            node("Icon", rect((32, 0), (46, 46), (0, 0.5)), [image("items/gold", preserveAspect=True)]),
            label("Value", stretch((62, 4, 16, 4)), "0", 32, "#d23a2a")]),
        pill_button("FreeGoldButton", (0, -110), (380, 96), "green", "FREE 500 GOLD", "免费领500金币",
                    icon_sprite="items/video_ad_small", on_click=on(call(POPUPS + "/OutOfCash", "addGold"))),
    ], "OUT OF GOLD", "金币不足")


def env_unlock_popup():
    C = POPUPS + "/EnvUnlock/Card"
    return popup("EnvUnlock", [{"type": "EnvironmentPopupManager", "requiredCoins": C + "/Price/Value"}], (600, 420), [
        caption("Question", rect((0, 70), (520, 44)), "Unlock this world and drive there?", "解锁这个世界并出发？", 28,
                DARK, min_size=14),
        price_line("Price", -10, "items/gold"),
    ] + confirm_buttons(on(call(SCREENS + "/EnvironmentSelect", "UnlockEnviornment")), "UNLOCK", "解锁"),
        "NEW WORLD", "新世界")


def loading_popup():
    return node("Loading", stretch(), [], [
        node("Dim", stretch(), [image("backgrounds/loading_bg_2", raycast=True)]),
        picture("Logo", (0, 120), (512, 160), "logo/vaulter_logo_small"),
        caption("Text", rect((0, -40), (600, 50)), "Loading...", "加载中...", 38, "#ffffff", outline=(2, "#00000088")),
        node("Bar", rect((0, -120), (512, 48)), [image("bars/progress_frame", imageType="Sliced", pixelsPerUnitMultiplier=1)],
             [node("Fill", stretch((6, 6, 6, 6)), [image("bars/progress_fill", imageType="Filled", fillMethod="Horizontal",
                                                         fillAmount=0.85)])]),
    ], active=False)


def message_popup(name, title_en, title_zh, sprite, text_en, text_zh, glow_color="#fff3b0cc"):
    return popup(name, [], (600, 440), [
        glow((0, 60), (300, 240), glow_color),
        picture("Picture", (0, 60), (150, 150), sprite),
        caption("Text", rect((0, -50), (520, 44)), text_en, text_zh, 28, DARK, min_size=14),
        pill_button("OkButton", (0, -136), (240, 88), "orange", "OK", "好的", on_click=on(menus_call("CloseSubMenu"))),
    ], title_en, title_zh)


def free_gold_popup():
    return popup("FreeGold", [{"type": "OutOfCashMenu", "menuManger": MENUS}], (600, 440), [
        glow((0, 60), (300, 240)),
        picture("Picture", (0, 60), (170, 170), "items/gold"),
        caption("Text", rect((0, -50), (520, 44)), "Watch a short video for 500 gold", "观看短视频领取500金币", 28, DARK,
                min_size=14),
        pill_button("WatchButton", (0, -136), (320, 90), "green", "WATCH", "观看", icon_sprite="items/video_ad_small",
                    on_click=on(call(POPUPS + "/FreeGold", "addGold"), menus_call("CloseSubMenu"))),
    ], "FREE GOLD", "免费金币")


def rate_us_dialog():
    R = MENUS + "/RateUs"
    page = lambda name, children, active=True: node(name, stretch(), [], children, active)  # noqa: E731
    return node("RateUs", stretch(), [{"type": "RateUIMenuManager", "UI1": R + "/Card/Ask", "UI2": R + "/Card/Rate"}], [
        node("Dim", stretch(), [image("panels/overlay_dim", raycast=True)]),
        card((600, 420), (0, -10), [
            page("Ask", [
                picture("Picture", (0, 60), (130, 130), "icons/trophy"),
                caption("Text", rect((0, -30), (520, 44)), "Enjoying Vaulter?", "喜欢玩Vaulter吗？", 32, DARK),
                pill_button("NotReally", (-120, -124), (210, 84), "grey", "NOT REALLY", "一般般",
                            on_click=on(call(R, "closeRateUs"))),
                pill_button("Yes", (120, -124), (210, 84), "green", "YES!", "喜欢！", on_click=on(call(R, "enjoyingGame"))),
            ]),
            page("Rate", [
                node("Stars", rect((0, 60), (420, 90)), [], [
                    node("Star%d" % i, rect((-168 + 84 * i, 0), (80, 80)), [image("items/star_full", preserveAspect=True)])
                    for i in range(5)]),
                caption("Text", rect((0, -30), (540, 44)), "Would you rate us on the store?", "去商店给我们评个分吧？", 28,
                        DARK, min_size=14),
                pill_button("Never", (-120, -124), (210, 84), "grey", "NEVER", "不再提示",
                            on_click=on(call(R, "NeverShoRateUS"))),
                pill_button("RateNow", (120, -124), (210, 84), "orange", "RATE NOW", "去评分",
                            on_click=on(call(R, "RateUSURL"))),
            ], active=False),
            close_button(on_click=on(call(R, "closeRateUs"))),
            ribbon("RATE US", "给我们评分"),
        ]),
    ], active=False)


def popups():
    # In SubMenuNames order.
    return node("Popups", stretch(), [], [
        setting_popup(),
        car_popup("CarUnlock", False),
        car_popup("CarUpgrade", True),
        out_of_cash_popup(),
        env_unlock_popup(),
        loading_popup(),
        message_popup("Congrats", "CONGRATULATIONS", "恭喜", "items/trophy", "Great driving! Keep it up.", "驾驶得漂亮！继续加油。"),
        free_gold_popup(),
        message_popup("LevelUp", "RANK UP", "等级提升", "items/rank", "Your rank went up!", "你的等级提升了！"),
        message_popup("LevelUnlock", "LEVEL UNLOCKED", "关卡解锁", "items/unlock_level", "A new level is open for you.",
                      "新关卡已为你开放。"),
        message_popup("NoVideo", "NO VIDEO", "暂无视频", "items/video_ad", "No video right now. Try again later.",
                      "暂时没有视频，请稍后再试。", "#d0e4ffcc"),
    ])


POPUP_NAMES = ["Settings", "CarUnlock", "CarUpgrade", "OutOfCash", "EnvUnlock", "Loading", "Congrats", "FreeGold",
               "LevelUp", "LevelUnlock", "NoVideo"]
SCREEN_NAMES = ["MainMenu", "Garage", "ModeSelect", "EnvironmentSelect"]


def classic_menus():
    screens = [main_menu(), garage(), mode_select(), environment_select()]
    for s in screens:
        s["active"] = False
    manager = {
        "type": "MainMenuManager",
        "PlayerGoldText": MENUS + "/TopBar/Gold/Value", "PlayerCashText": MENUS + "/TopBar/Cash/Value",
        "PlayerRankText": MENUS + "/TopBar/Rank/Value",
        "menusList": [SCREENS + "/" + n for n in SCREEN_NAMES],
        "subMenusList": [POPUPS + "/" + n for n in POPUP_NAMES],
        "backButton": MENUS + "/TopBar/BackButton",
        "promoIcon": SCREENS + "/MainMenu/PromoIcon",
        "promoImage": SCREENS + "/MainMenu/PromoIcon/PromoImage",
        "promoSpriteList": ["UI/Sprites/menus/promo_%d" % n for n in (1, 2, 3)],
        "rateUsDialog": MENUS + "/RateUs",
        "moreGamesURL": "https://play.google.com/store/apps/developer?id=Vaulter+Games",
        "socialPageURL": "https://www.facebook.com/vaultergames",
    }
    return {
        "name": MENUS, "layer": g.UI_LAYER, "rect": {}, "active": False,
        "components": [{"type": "Canvas", "sortingOrder": 0},
                       {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
                        "matchWidthOrHeight": 0.5},
                       manager],
        "children": [node("Screens", stretch(), [], screens), top_bar(), popups(), rate_us_dialog()],
    }


# ---- the garage stage (3D) ----------------------------------------------------------------------------------------
def mesh(name, shape, position, scale, color, rotation=None, **extra):
    n = {"name": name, "position": list(position), "scale": list(scale),
         "components": [{"type": "MeshFilter", "mesh": shape}, dict({"type": "MeshRenderer", "color": color}, **extra)]}
    if rotation:
        n["rotation"] = list(rotation)
    return n


def garage_stage():
    x, y, z = STAGE
    floor = y - WHEEL_DROP
    cars = []
    for n in range(1, 6):
        cars.append({"prefab": "Cars/Car%d" % n, "name": "Car%d" % n, "active": False, "position": list(STAGE),
                     "rotation": [0, 215, 0], "components": [{"type": "GarageDisplayCar", "turnSpeed": 16}]})
    return {"name": "GarageStage", "children": [
        mesh("Floor", "plane", (x, floor - 0.06, z + 8), (8, 1, 8), "#39456b", castShadows=False),
        mesh("Turntable", "cylinder", (x, floor - 0.05, z), (6.4, 0.1, 6.4), "#9aa8cf"),
        mesh("TurntableRim", "cylinder", (x, floor - 0.08, z), (6.9, 0.1, 6.9), "#ffb347"),
        mesh("BackWall", "box", (x, floor + 4, z + 14), (60, 10, 0.4), "#2a3458"),
        mesh("LightBand", "box", (x, floor + 5.2, z + 13.7), (40, 0.3, 0.1), "#ffd27a"),
        mesh("Skirting", "box", (x, floor + 0.3, z + 13.7), (60, 0.6, 0.1), "#ffb347"),
        {"name": "Exit", "position": list(TARGET)},
    ] + cars}


def ui_scene():
    x, y, z = STAGE
    return {"name": "UIScene", "objects": [
        {"name": "MenuScene", "components": [{"type": "MenuScene", "classicMenus": MENUS}]},
        {"name": "Environment", "components": [
            {"type": "RenderSettings", "ambientColor": "#6f7aa8", "fog": True, "fogColor": "#2a3458", "fogStart": 30,
             "fogEnd": 120, "skyTop": "#141a33", "skyHorizon": "#3a4a7a", "skyBottom": "#202846"}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [x - 2.2, y + 2.1, z - 9.6], "rotation": [10, 4, 0],
         "components": [{"type": "Camera", "fieldOfView": 42, "nearClipPlane": 0.3, "farClipPlane": 200,
                         "clearColor": "#1b2340", "clearFlags": 1}]},
        {"name": "Sun", "position": [x, y + 12, z - 4], "rotation": [52, 30, 0],
         "components": [{"type": "Light", "color": "#fff1dc", "intensity": 1.25, "shadows": True,
                         "shadowStrength": 0.7, "shadowDistance": 40}]},
        garage_stage(),
        classic_menus(),
    ]}


# ---- the classic pause menu (a part of the HUD) -----------------------------------------------------------------
def classic_pause_menu():
    P = "."
    return node("ClassicPauseMenu", stretch(), [{"type": "PauseMenuManager"}], [
        node("Dim", stretch(), [image("panels/overlay_dim", raycast=True)]),
        card((620, 420), (0, -10), [
            caption("Text", rect((0, 74), (540, 44)), "Game paused", "游戏暂停", 32, DARK),
            round_button("GarageButton", (-190, -70), 110, "blue", "car_shop", "Garage", "车库",
                         on_click=on(call(P, "Continue"))),
            round_button("RetryButton", (0, -70), 110, "green", "retry", "Retry", "重试", on_click=on(call(P, "Retry"))),
            round_button("ResumeButton", (190, -70), 110, "orange", "resume", "Resume", "继续",
                         on_click=on(call(P, "Resume"))),
            ribbon("PAUSED", "暂停"),
        ]),
    ], active=False)


def write(path, tree):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    # The hub scene also holds objects of other parts of the game (the host's receivers, advert carriers): they
    # are kept as they are, after the ones written here.
    scene_path = os.path.join(ROOT, "assets", "scenes", "UIScene.json")
    scene = ui_scene()
    mine = {o["name"] for o in scene["objects"]}
    if os.path.exists(scene_path):
        with open(scene_path, encoding="utf-8") as f:
            old = json.load(f)
        scene["objects"] += [o for o in old.get("objects", []) if o.get("name") not in mine]
    write(scene_path, scene)
    write(os.path.join(ROOT, "assets", "Menus", "LevelButton.json"), level_button())
    write(os.path.join(ROOT, "assets", "Level", "ClassicPauseMenu.json"), classic_pause_menu())


if __name__ == "__main__":
    main()
