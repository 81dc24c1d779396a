#!/usr/bin/env python3
"""Writes the templates of the reward panels: the daily check-in, the nine-grid lottery and the prize wheel.

    python3 tools/gen_rewards/gen_rewards.py          # rewrites assets/UI/<Name>.json for the panels below

Panels: SignPanel, GirdPanel, TurnPanel, FDPanel (lucky bag), FDYPanel (lucky-bag rain), and the falling bag of the
rain, assets/UI/Btn/FDBtn.json. They share the look of the dialogs (tools/gen_dialogs): a dimmed backdrop,
a rounded card with a ribbon title, pill and round buttons, captions in both languages that shrink to fit.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "gen_dialogs"))
from gen_dialogs import (ROOT, SPR, DARK, MUTED, rect, stretch, node, image, text_component, caption, label,  # noqa: E402
                         button, pill_button, close_button, card, ribbon, glow, picture, panel, write)

GOLD_TEXT = "#ff8a1f"
NUMBER_OUTLINE = (3, "#00000040")


# ---- SignPanel ----------------------------------------------------------------------------------------------------
SIGN_COINS = [200, 400, 600, 700, 900, 1000, 5000]
DAY_W, DAY_H, DAY_GAP = 160, 200, 14


def day_item(day, pos, width):
    """Day `day` (1-based). Children 3, 4 and 5 are the pending, today and signed markers; the pending marker is the
    make-up control (BuSign), the today marker holds the free sign-in (Sign). The reward sits above the pending
    marker's video badge, which covers the lower third of the item."""
    big = day == 7
    arg = str(day)
    make_up = [{"target": ".", "method": "BuSign", "arg": arg}]
    if big:
        # The double-width day keeps its badge and stamp round: a dim plate with the pictures on top.
        pending = node("Pending", stretch((8, 6, 8, 6)),
                       [image(color="#1a1a3340", raycast=True, shape="rounded", cornerRadius=22), button(make_up)],
                       [picture("Badge", (0, -50), (76, 76), "items/video_ad")])
        signed = node("Signed", stretch((8, 6, 8, 6)), [image(color="#1a1a3373", shape="rounded", cornerRadius=22)],
                      [node("Stamp", rect((0, -4), (92, 92)), [image("buttons/round_green", preserveAspect=True)],
                            [picture("Check", (0, 3), (56, 56), "icons/check")])], active=False)
    else:
        pending = node("Pending", stretch(), [image("checkin/marker_pending", raycast=True), button(make_up)])
        signed = node("Signed", stretch(), [image("checkin/marker_signed")], active=False)
    children = [
        caption("Title", rect((0, DAY_H / 2 - 27), (width - 30, 34)), "Day %d" % day, "第%d天" % day, 24, "#ffffff",
                outline=(2, "#a0400080"), min_size=14),
        picture("Reward", (0, 26), (84, 58) if big else (50, 50), "items/coin_pile" if big else "items/coin"),
        label("Amount", rect((0, -14), (width - 20, 30)), str(SIGN_COINS[day - 1]), 26, GOLD_TEXT,
              outline=NUMBER_OUTLINE, fit=False),
        pending,
        node("Today", rect((0, 0), (width + 16, DAY_H + 16)), [image("checkin/marker_today")], [
            pill_button("SignBtn", (0, -66), (132, 50), "green", "SIGN IN", "签到", text_size=22,
                        on_click=[{"target": ".", "method": "Sign", "arg": arg}])], active=False),
        signed,
    ]
    return node("Day%d" % day, rect(pos, (width, DAY_H)),
                [image("checkin/day_card_big" if big else "checkin/day_card")], children)


def sign_panel():
    row_w = 4 * DAY_W + 3 * DAY_GAP
    x0 = -row_w / 2 + DAY_W / 2
    top, bottom = 92, 92 - DAY_H - 16
    days = [day_item(d + 1, (x0 + d * (DAY_W + DAY_GAP), top), DAY_W) for d in range(4)]
    days += [day_item(d + 5, (x0 + d * (DAY_W + DAY_GAP), bottom), DAY_W) for d in range(2)]
    big_w = row_w - 2 * (DAY_W + DAY_GAP)
    days.append(day_item(7, (row_w / 2 - big_w / 2, bottom), big_w))
    c = card((row_w + 80, 590), (0, -12), [
        node("Days", rect((0, 0), (row_w, 2 * DAY_H + 16)), [], days),
        caption("Hint", rect((0, -250), (row_w, 34)), "Missed a day? Tap its video badge to make it up.",
                "漏签了？点击视频图标即可补签", 22, MUTED, bold=False, min_size=12),
        close_button(),
        ribbon("DAILY CHECK-IN", "每日签到", width=480),
    ])
    return panel("SignPanel", {"closeBtn": "Form/Card/CloseBtn",
                               "checkInButtons": ["Form/Card/Days/Day%d" % d for d in range(1, 8)]}, [c])


# ---- GirdPanel ----------------------------------------------------------------------------------------------------
GRID_REWARDS = [(1, 100), (2, 1), (1, 200), (2, 2), (1, 300), (2, 3), (1, 400), (2, 4), (1, 2000)]
CELL, CELL_GAP = 150, 14


def grid_cell(box, pos):
    """Box `box` (0-based): the opened cell with its reward picture (GirdImg) under the cover (GirdItem.box)."""
    kind, amount = GRID_REWARDS[box]
    # The picture grows to its own size (128); the slot shows it at the cell's scale.
    reward = node("Reward", rect((0, 0), (128, 128)),
                  [image("items/stamina" if kind == 2 else "items/coin", preserveAspect=True),
                   {"type": "GirdImg", "id": box}],
                  [label("Amount", rect((0, 2), (190, 50), (0.5, 0)), "+%d" % amount, 40,
                         "#4cd964" if kind == 2 else GOLD_TEXT, outline=NUMBER_OUTLINE, fit=False)])
    slot = node("Slot", rect((0, 10), (128, 128)), [], [reward])
    slot["scale"] = [0.74, 0.74, 1]
    cover = node("Cover", stretch(), [image("items/grid_cover", preserveAspect=True)])
    return node("Box%d" % box, rect(pos, (CELL, CELL)),
                [image("items/grid_cell", preserveAspect=True), {"type": "GirdItem", "id": box, "box": "Form/Card/Grid/Box%d/Cover" % box}],
                [slot, cover])


def gird_panel():
    step = CELL + CELL_GAP
    cells = [grid_cell(b, ((b % 3 - 1) * step, (1 - b // 3) * step)) for b in range(9)]
    grid_size = 3 * CELL + 2 * CELL_GAP
    right = 230
    c = card((940, 600), (0, -14), [
        node("Grid", rect((-200, -24), (grid_size + 24, grid_size + 24)),
             [image(color="#dfe7f7", shape="rounded", cornerRadius=28)], cells),
        glow((right, 96), (300, 260)),
        picture("Picture", (right, 100), (150, 150), "hub/lottery"),
        caption("Subtitle", rect((right, -2), (360, 36)), "Open a box, win its prize!", "翻开宝箱，赢取奖励！", 26,
                DARK, min_size=14),
        caption("Note", rect((right, -40), (360, 30)), "Two free draws on every visit", "每次进入可免费抽两次", 20,
                MUTED, bold=False, min_size=12),
        pill_button("FreeBtn", (right, -136), (300, 92), "green", "FREE DRAW", "免费抽奖", icon="play"),
        pill_button("OpenBtn", (right, -136), (300, 92), "orange", "DRAW", "看视频抽奖",
                    icon_sprite="items/video_ad_small", active=False),
        caption("Total", rect((right, -210), (380, 28)), "All nine: 3000 coins and 10 stamina",
                "九个奖励：共3000金币和10点体力", 19, MUTED, bold=False, min_size=11),
        close_button(),
        ribbon("LUCKY GRID", "九宫格抽奖", width=480),
    ])
    return panel("GirdPanel", {
        "closeBtn": "Form/Card/CloseBtn", "openBtn": "Form/Card/OpenBtn", "freeBtn": "Form/Card/FreeBtn",
        "Items": ["Form/Card/Grid/Box%d" % b for b in range(9)],
        "imgs": ["Form/Card/Grid/Box%d/Slot/Reward" % b for b in range(9)],
        "sprites": [SPR + "items/coin", SPR + "items/stamina"]}, [c])


# ---- TurnPanel ----------------------------------------------------------------------------------------------------
def turn_panel():
    wheel_x, wheel_y, wheel_d = -190, -40, 430
    right = 240
    c = card((940, 620), (0, -14), [
        glow((wheel_x, wheel_y), (wheel_d + 120, wheel_d + 120), "#fff3b099"),
        # The picture shows segment k at 45·(k−1) degrees clockwise from the top, under the pointer.
        node("Wheel", rect((wheel_x, wheel_y), (wheel_d, wheel_d)), [image("items/wheel", preserveAspect=True)]),
        picture("Center", (wheel_x, wheel_y), (96, 96), "items/wheel_center"),
        picture("Pointer", (wheel_x, wheel_y + wheel_d / 2 - 10), (66, 88), "items/wheel_pointer"),
        caption("Subtitle", rect((right, 120), (360, 36)), "Spin to win coins and stamina!", "转动转盘，赢金币和体力！",
                26, DARK, min_size=14),
        node("PriceRow", rect((right, 40), (220, 56)), [image(color="#fff2cc", shape="rounded", cornerRadius=28)], [
            node("Icon", rect((34, 0), (44, 44), (0, 0.5)), [image("items/coin", preserveAspect=True)]),
            label("Price", rect((64, 0), (140, 46), (0, 0.5), pivot=(0, 0.5)), "X500", 32, GOLD_TEXT,
                  align="MiddleLeft", outline=NUMBER_OUTLINE, fit=False)]),
        pill_button("CoinDrawBtn", (right, -44), (300, 92), "gold", "SPIN", "转一次", icon_sprite="items/coin"),
        pill_button("AdDrawBtn", (right, -150), (300, 92), "purple", "3 FREE SPINS", "免费转3次",
                    icon_sprite="items/video_ad_small"),
        caption("Note", rect((right, -222), (380, 28)), "Watch a video for three spins in a row",
                "观看视频，连转三次", 20, MUTED, bold=False, min_size=12),
        close_button(),
        ribbon("LUCKY WHEEL", "幸运转盘", width=480),
    ])
    return panel("TurnPanel", {
        "turnTable": "Form/Card/Wheel", "adDrawBtn": "Form/Card/AdDrawBtn", "coinDrawBtn": "Form/Card/CoinDrawBtn",
        "closeBtn": "Form/Card/CloseBtn", "price": "Form/Card/PriceRow/Price", "drawPrice": 500}, [c])


# ---- FDPanel and FDYPanel ----------------------------------------------------------------------------------------
FD_VARIANTS = [("LuckyBag", "items/lucky_bag"), ("Chest", "items/chest_closed"), ("Balloon", "items/balloon"),
               ("Shaker", "items/shaker")]


def progress_bar(name, pos, size):
    w, h = size
    path = "Form/Card/" + name
    return node(name, rect(pos, size), [
        image("bars/progress_frame", imageType="Sliced"),
        {"type": "Slider", "interactable": False, "transition": "None", "minValue": 0, "maxValue": 1, "value": 0,
         "fillRect": path + "/Fill Area/Fill", "direction": "LeftToRight"}],
        [node("Fill Area", stretch((6, 6, 6, 6)), [], [node("Fill", stretch(), [image("bars/progress_fill")])])])


def action_button(name, pos, size, color, text_name, text, icon=None):
    """A pill button whose caption the code writes (no language component on it)."""
    b = pill_button(name, pos, size, color, text, text, icon_sprite=icon)
    caption_node = b["children"][-1]
    b["children"][-1] = label(text_name, caption_node["rect"], text, 32, "#ffffff", outline=(2, "#00000066"))
    return b


def fd_panel():
    variants = [node(n, rect((0, 70), (250, 250)), [], [picture("Picture", (0, 0), (230, 230), pic)], active=False)
                for n, pic in FD_VARIANTS]
    c = card((620, 580), (0, -10), [
        glow((0, 70), (420, 360)),
        node("Variants", stretch(), [], variants),
        label("Prompt", rect((0, -96), (560, 40)), "", 26, DARK),
        progress_bar("Progress", (0, -146), (460, 40)),
        action_button("OpenBtn", (0, -222), (300, 92), "orange", "Label", "OPEN", icon="items/lucky_bag"),
        close_button(),
        ribbon("LUCKY BAG", "幸运福袋", width=460),
    ])
    return panel("FDPanel", {
        "FdTypeObj": ["Form/Card/Variants/" + n for n, _ in FD_VARIANTS], "closeBtn": "Form/Card/CloseBtn",
        "openBtn": "Form/Card/OpenBtn", "fdBtnText": "Form/Card/OpenBtn/Label", "fdContext": "Form/Card/Prompt",
        "fdSlider": "Form/Card/Progress", "closeBtnTime": 5}, [c])


RAIN_SPAWNS = [-480, -160, 320, -320, 160, 480, 0, -400, 240]


def fdy_panel():
    intro = card((600, 540), (0, -10), [
        glow((0, 60), (400, 340)),
        node("Item", rect((0, 62), (240, 240)), [], [picture("Picture", (0, 0), (220, 220), "items/rain_bag")],
             active=False),
        caption("Title", rect((0, -96), (540, 40)), "Lucky bags are falling!", "福袋雨来啦！", 30, DARK),
        caption("Rule", rect((0, -136), (540, 32)), "Tap the falling bags before time runs out",
                "在倒计时结束前点击掉落的福袋", 22, MUTED, bold=False, min_size=12),
        pill_button("OpenBtn", (0, -206), (300, 92), "orange", "START", "开始", icon="play"),
        ribbon("LUCKY BAG RAIN", "福袋雨", width=460),
    ])
    intro["name"] = "OpenForm"
    # The whole intro picture starts the rain too.
    intro["children"][1]["components"] = [image(color="#00000000", raycast=True), button()]
    spawns = [node("Spawn%d" % i, rect((x, 0), (10, 10), (0.5, 1), (0.5, 1), pivot=(0.5, 0.5))) for i, x in
              enumerate(RAIN_SPAWNS)]
    for i, sp in enumerate(spawns):
        sp["rect"]["anchoredPosition"] = [RAIN_SPAWNS[i], 70]   # just above the top edge
    rain = node("FDYForm", stretch(), [{"type": "RainAnime",
                                        "downPostions": ["Form/FDYForm/Spawns/Spawn%d" % i for i in range(len(spawns))],
                                        "timeText": "Form/FDYForm/Clock/Time"}], [
        node("Spawns", stretch(), [], spawns),
        # Below the race clock of a level's HUD, which stays in view.
        node("Clock", rect((0, -150), (220, 84), (0.5, 1), (0.5, 1)),
             [image("bars/timer_bg", preserveAspect=True)],
             [node("Icon", rect((38, 0), (48, 48), (0, 0.5)), [image("items/stopwatch", preserveAspect=True)]),
              label("Time", rect((20, 0), (120, 64)), "20", 44, "#ffffff", outline=(3, "#00000066"), fit=False)]),
        caption("Hint", rect((0, -228), (700, 36), (0.5, 1), (0.5, 1)), "Tap the bags!", "快点击福袋！", 28,
                "#ffffff", outline=(3, "#00000080")),
    ], active=False)
    close = close_button()
    close["rect"] = rect((-40, -40), (76, 76), (1, 1))
    return panel("FDYPanel", {
        "rainAnime": "Form/FDYForm", "fdItem": "Form/OpenForm/Item", "closeBtn": "Form/CloseBtn",
        "openBtn": "Form/OpenForm/OpenBtn", "formBtn": "Form/OpenForm/Item", "OpenForm": "Form/OpenForm",
        "FDYForm": "Form/FDYForm", "closeBtnTime": 5}, [intro, rain, close])


def fd_btn():
    """The falling bag of the rain: a button with the bag picture."""
    return node("FDBtn", rect((0, 0), (120, 120)), [image("items/rain_bag", raycast=True, preserveAspect=True), button()])


PANELS = {"SignPanel": sign_panel, "GirdPanel": gird_panel, "TurnPanel": turn_panel, "FDPanel": fd_panel,
          "FDYPanel": fdy_panel}


def main():
    for name, make in PANELS.items():
        write(os.path.join(ROOT, "assets", "UI", name + ".json"), make())
    os.makedirs(os.path.join(ROOT, "assets", "UI", "Btn"), exist_ok=True)
    write(os.path.join(ROOT, "assets", "UI", "Btn", "FDBtn.json"), fd_btn())
    print("wrote %d panel templates and the rain's bag" % len(PANELS))


if __name__ == "__main__":
    main()
