/*
 * Registers the test panels with reflection and builds the JSON templates that tests write as
 * assets. The given type becomes both the root's name and its component type.
 */
#include "test_panels.h"

namespace game::testing {

REFLECT_DERIVED(ProbePanel, BasePanel);
REFLECT_DERIVED(ButtonsPanel, BasePanel);
REFLECT_DERIVED(NoTemplatePanel, BasePanel);
REFLECT_DERIVED(WrongRootPanel, BasePanel);

std::string PanelTemplate(const std::string& type, const std::string& extraFields) {
  // The extra fields are pasted straight after the last field of the panel component, so a
  // non-empty string must begin with a comma.
  return R"({
    "name": ")" + type + R"(",
    "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
    "components": [ { "type": ")" + type + R"(", "formTransForm": "Form")" + extraFields + R"( } ],
    "children": [
      { "name": "Form", "scale": [0.5, 0.5, 0.5],
        "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-200, -100] },
        "components": [ { "type": "Image", "color": "#ffffff" } ],
        "children": [
          { "name": "Play", "rect": { "sizeDelta": [160, 60], "anchoredPosition": [-100, 0] },
            "components": [ { "type": "Image" } ] },
          { "name": "Close", "rect": { "sizeDelta": [160, 60], "anchoredPosition": [100, 0] },
            "components": [ { "type": "Image" } ] } ] } ]
  })";
}

}  // namespace game::testing
