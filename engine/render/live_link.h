// Vaulter render — links to live meshes and materials, for copying objects in memory.
//
// Instantiate(original) copies an object tree through its serialised fields. A mesh built in code or a shared
// material has no file to name, so it is written as a link to the live value ("@live-mesh:12") that the copy reads
// back: both share the same mesh or material, as the original's siblings do. A link only means something inside the
// running process; a link that names nothing is an error naming the link.
#pragma once

#include <memory>
#include <string>

namespace engine::render_detail {

/// "@live-<kind>:<n>" for `value` (the same text for the same value while it lives).
std::string LiveLink(const std::shared_ptr<void>& value, const char* kind);
/// True when `text` has the form of a link of this kind.
bool IsLiveLink(const std::string& text, const char* kind);
/// The live value the link names, or nullptr when it is gone or the text is no link of this kind.
std::shared_ptr<void> ResolveLiveLink(const std::string& text, const char* kind);

}  // namespace engine::render_detail
