// Recording a frame's drawing calls and drawing it again in part: the UI
// walk runs once with the fingerprint on, each call is kept with the window
// box it can touch, and the frame is then drawn from the kept calls, whole
// or, where the window's surface keeps the last frame, only in the boxes
// whose calls changed.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/internal/renderer.h"
#include "engine/render/internal/turn_corners.h"

namespace vx {
namespace {

// How often a frame drawn in part touches the pictures of the calls it did
// not draw again (well within kKeepFrames).
constexpr std::uint64_t kTouchFrames = 60;

}  // namespace

void Renderer::BeginFingerprint(Color clear) {
  fingerprinting_ = true;
  upcoming_.clear();
  commandCount_ = 0;
  recordClips_.clear();
  recordUses_.clear();
  callsSeen_ = 0;
  clearHidden_ = false;
  hash_ = 1469598103934665603ull;
  int w = 0, h = 0;
  OutputSize(w, h);
  MixAll(0, w, h, clear);
  frameHash_ = hash_;
  recordClear_ = clear;
  callsSeen_ = 0;
}

bool Renderer::EndFingerprint() {
  fingerprinting_ = false;
  if (drawnValid_ && frameHash_ == drawnHash_) {
    // A frame with nothing to draw has the time to prepare the next ones:
    // one piece of work a frame, so no frame takes long.
    if (!MakeSpare()) PrepareUpcoming();
    upcoming_.clear();
    return false;
  }
  upcoming_.clear();
  int w = 0, h = 0;
  OutputSize(w, h);
  SDL_Surface* frame = DirectTarget();
  changed_.clear();
  // The window keeps the last frame only in a surface of our own drawing;
  // a new surface, size or lost picture draws everything.
  partialPlanned_ = partialAllowed_ && drawnValid_ && frame != nullptr && frame->pixels == drawnPixels_ &&
                    w == drawnW_ && h == drawnH_ && recordClear_ == drawnClear_ && FindChanged(changed_);
  std::swap(commands_, drawnCommands_);
  drawnCount_ = commandCount_;
  commandCount_ = 0;
  drawnHash_ = frameHash_;
  drawnValid_ = true;
  drawnW_ = w;
  drawnH_ = h;
  drawnClear_ = recordClear_;
  drawnPixels_ = frame != nullptr ? frame->pixels : nullptr;
  return true;
}

Renderer::Command& Renderer::Record(Command::Kind kind) {
  if (commandCount_ == commands_.size()) commands_.emplace_back();
  Command& cmd = commands_[commandCount_++];
  cmd.kind = kind;
  cmd.sprite = nullptr;
  cmd.material = nullptr;
  cmd.text.clear();
  cmd.turnUse = 0;
  cmd.wholeOnly = false;
  cmd.x0 = cmd.y0 = cmd.x1 = cmd.y1 = 0;
  // The same call under another clip draws other pixels.
  hash_ = 1469598103934665603ull;
  if (recordClips_.empty()) {
    MixAll(0, 0);
  } else {
    MixAll(1, recordClips_.back());
  }
  return cmd;
}

void Renderer::Finish(Command& cmd, const RectF& area, const Turn& turn, float margin) {
  cmd.hash = hash_;
  frameHash_ = (frameHash_ ^ hash_) * 1099511628211ull;
  if (area.Empty()) return;
  float minX = area.x, minY = area.y, maxX = area.right(), maxY = area.bottom();
  if (!turn.Upright()) TurnedBounds(area, turn, minX, minY, maxX, maxY);
  int w = 0, h = 0;
  OutputSize(w, h);
  RectF seen{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
  if (!recordClips_.empty()) seen = seen.Intersect(recordClips_.back());
  minX = std::max(minX - margin, seen.x);
  minY = std::max(minY - margin, seen.y);
  maxX = std::min(maxX + margin, seen.right());
  maxY = std::min(maxY + margin, seen.bottom());
  if (!(minX < maxX && minY < maxY)) return;
  cmd.x0 = static_cast<int>(std::floor(minX));
  cmd.y0 = static_cast<int>(std::floor(minY));
  cmd.x1 = static_cast<int>(std::ceil(maxX));
  cmd.y1 = static_cast<int>(std::ceil(maxY));
}

bool Renderer::FindChanged(std::vector<Box>& out) const {
  int w = 0, h = 0;
  OutputSize(w, h);
  if (w <= 0 || h <= 0) return false;
  // Changed pixels are gathered in tiles, so the boxes drawn again are
  // disjoint (a pixel drawn twice would blend twice) and few.
  constexpr int kTile = 16;
  const int gw = (w + kTile - 1) / kTile, gh = (h + kTile - 1) / kTile;
  std::vector<std::uint8_t> tiles(static_cast<std::size_t>(gw) * gh, 0);
  auto mark = [&](const Command& c) {
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return;
    const int tx0 = std::max(0, c.x0 / kTile), tx1 = std::min(gw - 1, (c.x1 - 1) / kTile);
    const int ty0 = std::max(0, c.y0 / kTile), ty1 = std::min(gh - 1, (c.y1 - 1) / kTile);
    for (int ty = ty0; ty <= ty1; ++ty) std::fill_n(tiles.begin() + ty * gw + tx0, tx1 - tx0 + 1, std::uint8_t(1));
  };
  auto touches = [&](const Command& c) {
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return false;
    const int tx0 = std::max(0, c.x0 / kTile), tx1 = std::min(gw - 1, (c.x1 - 1) / kTile);
    const int ty0 = std::max(0, c.y0 / kTile), ty1 = std::min(gh - 1, (c.y1 - 1) / kTile);
    bool any = false, all = true;
    for (int ty = ty0; ty <= ty1; ++ty) {
      for (int tx = tx0; tx <= tx1; ++tx) {
        const bool dirty = tiles[static_cast<std::size_t>(ty) * gw + tx] != 0;
        any = any || dirty;
        all = all && dirty;
      }
    }
    return any && !all;
  };

  // The calls of both frames matched in order (a common subsequence): a
  // pixel outside every unmatched call's box is painted by the same calls
  // in the same order in both frames, so it already shows the new frame.
  const Command* before = drawnCommands_.data();
  const Command* now = commands_.data();
  const std::size_t m = drawnCount_, n = commandCount_;
  // How far ahead a call that moved in the order is looked for.
  constexpr std::size_t kLookAhead = 64;
  std::size_t i = 0;
  for (std::size_t j = 0; j < n; ++j) {
    if (i < m && before[i] == now[j]) {
      ++i;
      continue;
    }
    std::size_t k = i + 1;
    while (k < m && k < i + 1 + kLookAhead && !(before[k] == now[j])) ++k;
    if (i < m && k < m && k < i + 1 + kLookAhead) {
      for (; i < k; ++i) mark(before[i]);
      ++i;
    } else {
      mark(now[j]);
    }
  }
  for (; i < m; ++i) mark(before[i]);

  // A call SDL scales or turns is drawn whole, not clipped to the boxes (its
  // clipped part would be sampled afresh and could move by a pixel): all of
  // it is drawn again once any of it is.
  for (bool grown = true; grown;) {
    grown = false;
    for (std::size_t j = 0; j < n; ++j) {
      if (now[j].wholeOnly && touches(now[j])) {
        mark(now[j]);
        grown = true;
      }
    }
  }

  // Runs of changed tiles a row, joined downwards while they line up.
  out.clear();
  std::vector<std::size_t> open, next;
  long long area = 0;
  for (int ty = 0; ty < gh; ++ty) {
    next.clear();
    const int y0 = ty * kTile, y1 = std::min(h, y0 + kTile);
    for (int tx = 0; tx < gw;) {
      if (tiles[static_cast<std::size_t>(ty) * gw + tx] == 0) {
        ++tx;
        continue;
      }
      const int from = tx;
      while (tx < gw && tiles[static_cast<std::size_t>(ty) * gw + tx] != 0) ++tx;
      const int x0 = from * kTile, x1 = std::min(w, tx * kTile);
      area += static_cast<long long>(x1 - x0) * (y1 - y0);
      std::size_t joined = out.size();
      for (std::size_t o : open) {
        if (out[o].x0 == x0 && out[o].x1 == x1 && out[o].y1 == y0) joined = o;
      }
      if (joined == out.size()) {
        out.push_back({x0, y0, x1, y1});
      } else {
        out[joined].y1 = y1;
      }
      next.push_back(joined);
    }
    std::swap(open, next);
  }
  // Most of the window changed: drawing it whole costs no more.
  return area * 10 <= static_cast<long long>(w) * h * 7;
}

bool Renderer::KeepClip(const Command& c) {
  if (c.kind == Command::Kind::PushClip) {
    clips_.push_back(clips_.empty() ? c.r : clips_.back().Intersect(c.r));
    return true;
  }
  if (c.kind == Command::Kind::PopClip) {
    if (!clips_.empty()) clips_.pop_back();
    return true;
  }
  return false;
}

void Renderer::DrawRecorded(Color clear) {
  partialDrawn_ = false;
  clips_.clear();
  turnedUses_.clear();
  redrawBox_ = nullptr;
  SDL_RenderSetClipRect(sdl_, nullptr);
  const bool hidden = clearHidden_;
  clearHidden_ = false;
  const Command* cmds = drawnCommands_.data();
  if (!partialPlanned_) {
    if (!hidden) {
      SDL_SetRenderDrawColor(sdl_, ColorByte(clear.r), ColorByte(clear.g), ColorByte(clear.b), ColorByte(clear.a));
      SDL_RenderClear(sdl_);
    }
    for (std::size_t i = 0; i < drawnCount_; ++i) Execute(cmds[i]);
    EndFrame();
    return;
  }
  partialPlanned_ = false;
  // The clear as SDL clears: the colour written, not blended.
  auto clearBox = [&](const Box& b) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, ColorByte(clear.r), ColorByte(clear.g), ColorByte(clear.b), ColorByte(clear.a));
    const SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    SDL_RenderFillRect(sdl_, &r);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  };
  auto overlapsAny = [this](const Box& box) {
    for (const Box& b : changed_) {
      if (b.Overlaps(box)) return true;
    }
    return false;
  };
  bool wholeDrawn = false;
  for (std::size_t i = 0; i < drawnCount_ && !wholeDrawn; ++i) {
    const Command& c = cmds[i];
    wholeDrawn = c.wholeOnly && c.kind != Command::Kind::PushClip && c.kind != Command::Kind::PopClip &&
                 overlapsAny({c.x0, c.y0, c.x1, c.y1});
  }
  // The boxes are disjoint, so each can be drawn on its own with every call
  // in order: its pixels stay in the cache from the backdrop to the top
  // call. A call drawn whole would paint over boxes not drawn yet, so such
  // a frame goes call by call.
  std::vector<const Box*> order;
  if (wholeDrawn) {
    if (!hidden) {
      for (const Box& b : changed_) clearBox(b);
    }
    order.push_back(nullptr);
  } else {
    for (const Box& b : changed_) order.push_back(&b);
  }
  // Drawn box by box, a call is left out where a later opaque call paints
  // over it (a button over its shadow and the logos behind it); it still
  // runs with nothing to draw into, so its cached pictures and turns go on
  // as in a frame drawn whole.
  if (!wholeDrawn) FindCovers();
  std::vector<Box> parts, pieces;
  static constexpr Box kNowhere{};
  for (const Box* only : order) {
    clips_.clear();
    if (only != nullptr && !hidden) clearBox(*only);
    for (std::size_t i = 0; i < drawnCount_; ++i) {
      const Command& c = cmds[i];
      if (KeepClip(c)) continue;
      const Box box{c.x0, c.y0, c.x1, c.y1};
      if (box.Empty()) continue;
      if (only != nullptr) {
        if (!only->Overlaps(box)) continue;
        parts.assign(1, only->Intersect(box));
        LeaveCovered(i, parts, pieces);
        if (parts.empty()) parts.push_back(kNowhere);
        for (const Box& p : parts) {
          redrawBox_ = &p;
          ApplyClip();
          Execute(c);
        }
        redrawBox_ = nullptr;
        continue;
      }
      bool drawnWhole = false;
      for (const Box& b : changed_) {
        if (!b.Overlaps(box)) continue;
        if (c.wholeOnly) {
          // All of it lies in the boxes: drawn once, in its own clip only.
          if (drawnWhole) continue;
          drawnWhole = true;
          redrawBox_ = nullptr;
        } else {
          redrawBox_ = &b;
        }
        ApplyClip();
        Execute(c);
      }
      redrawBox_ = nullptr;
    }
  }
  // A call outside every box still uses its cached pictures: now and then
  // it is run with nothing to draw into, so they are not freed as unused.
  if (frame_ % kTouchFrames == 0) {
    clips_.clear();
    for (std::size_t i = 0; i < drawnCount_; ++i) {
      const Command& c = cmds[i];
      if (KeepClip(c)) continue;
      const Box box{c.x0, c.y0, c.x1, c.y1};
      if (box.Empty() || overlapsAny(box)) continue;
      redrawBox_ = &kNowhere;
      ApplyClip();
      Execute(c);
      redrawBox_ = nullptr;
    }
  }
  clips_.clear();
  ApplyClip();
  partialDrawn_ = true;
  EndFrame();
}

void Renderer::LeaveCovered(std::size_t i, std::vector<Box>& parts, std::vector<Box>& pieces) const {
  for (std::size_t j = i + 1; j < drawnCount_ && !parts.empty() && parts.size() <= 16; ++j) {
    const Box& cover = covers_[j];
    if (cover.Empty()) continue;
    pieces.clear();
    for (const Box& p : parts) {
      if (!p.Overlaps(cover)) {
        pieces.push_back(p);
        continue;
      }
      // What is left of p around the cover: above, below, then beside it.
      const int y0 = std::max(p.y0, cover.y0), y1 = std::min(p.y1, cover.y1);
      if (p.y0 < y0) pieces.push_back({p.x0, p.y0, p.x1, y0});
      if (y1 < p.y1) pieces.push_back({p.x0, y1, p.x1, p.y1});
      if (p.x0 < cover.x0) pieces.push_back({p.x0, y0, cover.x0, y1});
      if (cover.x1 < p.x1) pieces.push_back({cover.x1, y0, p.x1, y1});
    }
    std::swap(parts, pieces);
  }
}

void Renderer::FindCovers() {
  covers_.assign(drawnCount_, {});
  std::vector<Box> clips;
  for (std::size_t i = 0; i < drawnCount_; ++i) {
    const Command& c = drawnCommands_[i];
    if (c.kind == Command::Kind::PushClip) {
      const Box k{static_cast<int>(std::ceil(c.r.x)), static_cast<int>(std::ceil(c.r.y)),
                  static_cast<int>(std::floor(c.r.right())), static_cast<int>(std::floor(c.r.bottom()))};
      clips.push_back(clips.empty() ? k : k.Intersect(clips.back()));
      continue;
    }
    if (c.kind == Command::Kind::PopClip) {
      if (!clips.empty()) clips.pop_back();
      continue;
    }
    if (!c.turn.Upright() || ColorByte(c.c.a) != 255 || c.material != nullptr) continue;
    Box cover;
    if (c.kind == Command::Kind::Fill || (c.kind == Command::Kind::Shape && c.radius <= 0.0f)) {
      // A filled rectangle: every pixel a pixel inside its edges.
      cover = {static_cast<int>(std::ceil(c.r.x)) + 1, static_cast<int>(std::ceil(c.r.y)) + 1,
               static_cast<int>(std::floor(c.r.right())) - 1, static_cast<int>(std::floor(c.r.bottom())) - 1};
    } else if (c.kind == Command::Kind::Shape) {
      // A rounded rectangle, placed and sized as its picture is copied
      // (truncated): between its corners it is opaque from top to bottom,
      // two pixels in from its smoothed edges.
      const int x0 = static_cast<int>(c.r.x), y0 = static_cast<int>(c.r.y);
      const int corner = static_cast<int>(std::ceil(c.radius)) + 2;
      cover = {x0 + corner, y0 + 2, x0 + static_cast<int>(c.r.w) - corner, y0 + static_cast<int>(c.r.h) - 2};
    } else {
      continue;
    }
    if (!clips.empty()) cover = cover.Intersect(clips.back());
    if (!cover.Empty()) covers_[i] = cover;
  }
}

bool Renderer::TakeChangedRects(std::vector<SDL_Rect>& out) {
  if (!partialDrawn_) return false;
  partialDrawn_ = false;
  out.clear();
  for (const Box& b : changed_) out.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
  return true;
}

void Renderer::Execute(const Command& c) {
  switch (c.kind) {
    case Command::Kind::Fill: return FillRect(c.r, c.c, c.turn);
    case Command::Kind::Gradient: return FillVerticalGradient(c.r, c.c, c.c2, c.turn);
    case Command::Kind::Shape: return DrawShape(c.r, c.radius, c.c, c.material, c.turn);
    case Command::Kind::Shadow: return DrawShadow(c.r, c.radius, c.blur, c.c, c.turn);
    case Command::Kind::Sprite:
      replayTurnUse_ = c.turnUse;
      DrawSprite(*c.sprite, c.r, c.c, c.material, c.turn);
      replayTurnUse_ = -1;
      return;
    case Command::Kind::Text: return DrawText(c.text, c.style, c.r, c.c);
    case Command::Kind::PushClip: return PushClip(c.r);
    case Command::Kind::PopClip: return PopClip();
  }
}

void Renderer::ClipTo(int& x0, int& y0, int& x1, int& y1) const {
  if (!clips_.empty()) {
    const RectF& k = clips_.back();
    x0 = std::max(x0, static_cast<int>(std::floor(k.x)));
    y0 = std::max(y0, static_cast<int>(std::floor(k.y)));
    x1 = std::min(x1, static_cast<int>(std::ceil(k.right())));
    y1 = std::min(y1, static_cast<int>(std::ceil(k.bottom())));
  }
  if (redrawBox_ != nullptr) {
    x0 = std::max(x0, redrawBox_->x0);
    y0 = std::max(y0, redrawBox_->y0);
    x1 = std::min(x1, redrawBox_->x1);
    y1 = std::min(y1, redrawBox_->y1);
  }
}

void Renderer::NoteCover(const RectF& r, Color top, Color bottom, const Turn& turn) {
  // The first call covering the whole window with opaque paint hides the
  // clear under it: the clear is then not done.
  if (callsSeen_ != 0 || !turn.Upright() || top.a < 1.0f || bottom.a < 1.0f) return;
  int w = 0, h = 0;
  OutputSize(w, h);
  clearHidden_ = r.x <= 0.0f && r.y <= 0.0f && r.right() >= float(w) && r.bottom() >= float(h);
}

void Renderer::Mix(const void* bytes, std::size_t size) {
  // FNV-1a: a frame's calls are a few kilobytes at most.
  const auto* b = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ b[i]) * 1099511628211ull;
}

void Renderer::MixMaterial(const Material* m) {
  if (m == nullptr || m->kind() != MaterialKind::Dissolve) {
    MixAll(1, 0);
    return;
  }
  // What the dissolved picture depends on: the drawn step and the look.
  MixAll(2, m, DissolveStep(m->GetFloat(Material::kProgress, 1.0f)), m->edgeWidth, m->edgeColor, m->noiseScale,
         m->noiseSeed);
}

}  // namespace vx
