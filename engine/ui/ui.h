// Vaulter UI — the UI toolkit in one include, for panels and game code.
//
// Retained-mode widgets on objects, as the game's panels expect them (everything lives in namespace engine::ui):
//   canvas.h         Canvas (screen overlay, sortingOrder), CanvasScaler (reference resolution, match)
//   canvas_group.h   CanvasGroup: alpha down the tree, interactable, blocksRaycasts
//   ui_tree.h        the laid-out UI of a frame; ScreenRect, LocalToScreen, ScreenPointToLocalPointInRectangle
//   graphic.h        Graphic: colour and raycastTarget, the base of Image and Text
//   image.h          Image: sprites (simple, sliced, filled), procedural rounded shapes with drop shadows
//   text.h           Text: UTF-8 Chinese and Latin, alignment, wrapping, best fit, outline; text_layout.h, font.h
//   sprite.h         Sprite assets (PNG under assets/, optional nine-slice border file)
//   layout_group.h   rows, columns, grids of children; ContentSizeFitter
//   selectable.h     Selectable: colour tint by pointer state; button.h, toggle.h, slider.h, scroll_rect.h, mask.h
//   pointer_events.h the handler interfaces a component implements to hear the pointer (PointerHandler, ...)
//   event_system.h   EventSystem; SimulateClick, PointerDown/Up/Move, Scroll for tests and scripts
//   ui_event.h       UIEvent: onClick and friends (AddListener, RemoveAllListeners, Invoke)
//   ui_batch.h       the draw list (CPU) and ui_render_system.h, the GL renderer the window creates
//
// Creating a button in code:
//   GameObject* go = GameObject::Create("Play", /*rectTransform=*/true);
//   go->transform().SetParent(&canvas->transform(), false);
//   auto* rt = go->rectTransform(); rt->sizeDelta = {240, 80}; rt->anchoredPosition = {0, -100};
//   auto* img = go->AddComponent<ui::Image>(); img->shape = ui::ImageShape::Rounded; img->color = Color::FromHex("#ff8a00");
//   auto* btn = go->AddComponent<ui::Button>();
//   btn->onClick.AddListener([] { Debug::Log("play"); });
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_tree.h"
