#include "engine/tween/tween_manager.h"

#include "engine/tween/tween_node.h"

namespace engine {

using tween_detail::Node;

namespace {
// Serials are unique across managers, so a handle kept from an earlier Runtime (an earlier test) never matches.
uint32_t g_nextSerial = 1;
}  // namespace

TweenManager::TweenManager() {
  slots_.resize(1);
  slots_.reserve(256);
  running_.reserve(256);
  pending_.reserve(64);
  graveyard_.reserve(64);
}

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::CurrentOrNull() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->FindSystem<TweenManager>() : nullptr;
}

TweenManager& TweenManager::Current() { return Runtime::Current().System<TweenManager>(); }

Node* TweenManager::Find(const Tween& h) const {
  if (h.slot_ == 0 || h.slot_ >= slots_.size()) return nullptr;
  Node* n = slots_[h.slot_].node.get();
  return n && n->serial == h.serial_ ? n : nullptr;
}

Tween TweenManager::Adopt(std::unique_ptr<Node> node) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  node->slot = slot;
  node->serial = g_nextSerial++;
  if (g_nextSerial == 0) g_nextSerial = 1;
  Node* raw = node.get();
  slots_[slot].node = std::move(node);
  pending_.push_back(raw);
  return Tween(slot, raw->serial);
}

void TweenManager::OnAfterUpdate(float dt, float unscaledDt) {
  if (!pending_.empty()) {
    running_.insert(running_.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }
  // Tweens created by callbacks during this pass land in pending_, so running_ does not change under the loop.
  const size_t n = running_.size();
  // Tweens live on the heap: fetch the next ones while this one is worked on.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(running_[i + kAhead]);
    Node* node = running_[i];
    if (node->killed || node->isStep || !node->playing) continue;
    UpdateTopLevel(*node, node->unscaled ? unscaledDt : dt);
  }
  if (!structureChanged_) return;
  structureChanged_ = false;
  // Compact in place, keeping creation order (a later tween on the same value keeps the last word). Killed nodes are
  // freed only after the whole list has been walked: freeing a sequence frees its steps, which may still be listed.
  size_t w = 0;
  for (size_t r = 0; r < running_.size(); ++r) {
    Node* node = running_[r];
    if (node->isStep) continue;  // became a sequence step: the sequence owns its updates
    if (node->killed) {
      graveyard_.push_back(node);
      continue;
    }
    running_[w++] = node;
  }
  running_.resize(w);
  for (Node* node : graveyard_) Free(node);
  graveyard_.clear();
}

void TweenManager::UpdateTopLevel(Node& node, double dt) {
  if (!node.TargetAlive()) {
    // The object it animates is gone: stop without touching anything, callbacks included.
    tween_detail::MarkKilled(node);
    structureChanged_ = true;
    return;
  }
  node.Goto(node.elapsed + dt, true);
  if (node.killed || !node.completed) return;
  node.playing = false;
  if (node.autoKill) Kill(node, false);
}

void TweenManager::Kill(Node& node, bool complete) {
  if (node.killed) return;
  if (!node.TargetAlive()) {
    // Its object is gone: no end value and no callbacks, whoever asks.
    tween_detail::MarkKilled(node);
    structureChanged_ = true;
    return;
  }
  if (complete && !node.Endless()) {
    node.Goto(node.Total(), true);
    if (node.killed) return;
  }
  tween_detail::MarkKilled(node);
  structureChanged_ = true;
  if (node.callbacks && node.callbacks->onKill) node.callbacks->onKill();
}

void TweenManager::Free(Node* node) {
  if (node->isSequence)
    for (auto& s : static_cast<tween_detail::SequenceNode*>(node)->steps)
      if (s.node) Free(s.node);
  uint32_t slot = node->slot;
  slots_[slot].node.reset();
  freeSlots_.push_back(slot);
}

int TweenManager::KillTarget(ObjectTable::Id target, bool complete) {
  int count = 0;
  auto sweep = [&](const std::vector<Node*>& list) {
    // Kill callbacks may create tweens (into pending_): walk by index over the size taken now.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Node* node = list[i];
      if (node->killed || node->isStep || !node->hasTarget || !(node->target == target)) continue;
      Kill(*node, complete);
      ++count;
    }
  };
  sweep(running_);
  sweep(pending_);
  return count;
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  auto sweep = [&](const std::vector<Node*>& list) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Node* node = list[i];
      if (node->killed || node->parent) continue;
      Kill(*node, complete);
      ++count;
    }
  };
  sweep(running_);
  sweep(pending_);
  return count;
}

bool TweenManager::IsTweening(ObjectTable::Id target) const {
  for (const auto* list : {&running_, &pending_})
    for (Node* node : *list)
      if (!node->killed && !node->isStep && node->hasTarget && node->target == target && node->TargetAlive())
        return true;
  return false;
}

int TweenManager::ActiveCount() const {
  int count = 0;
  for (const auto* list : {&running_, &pending_})
    for (Node* node : *list)
      if (!node->killed && !node->isStep && node->TargetAlive()) ++count;
  return count;
}

}  // namespace engine
