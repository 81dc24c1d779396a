// Small panels for the panel-framework tests, and their templates.
#pragma once

#include <string>

#include "game/ui/base_panel.h"

namespace game::testing {

/// Counts its Init and ShowPanel calls.
class ProbePanel : public BasePanel {
 public:
  int inits = 0;
  int shows = 0;
  void Init() override { ++inits; }
  void ShowPanel() override {
    ++shows;
    BasePanel::ShowPanel();
  }
};

/// Pops two buttons in.
class ButtonsPanel : public BasePanel {
 public:
  void Init() override {}
};

/// Registered, but no template is ever written for it.
class NoTemplatePanel : public BasePanel {
 public:
  void Init() override {}
};

/// Its template's root carries another panel type.
class WrongRootPanel : public BasePanel {
 public:
  void Init() override {}
};

/// A full-screen panel: root, a form inset 100 × 50 from the panel's edges at half scale, two buttons in the form.
std::string PanelTemplate(const std::string& type, const std::string& extraFields = "");

}  // namespace game::testing
