#include "engine/media/internal/sprite_surface.h"
#include "engine/render/internal/renderer.h"
#include "engine/render/internal/turn_corners.h"
#include "engine/render/internal/turn_row.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "engine/media/resources.h"
#include "engine/platform/log.h"

namespace vx {
namespace {

// A face file's bytes, read once for the process: the window's renderer and
// the one that measures texts open their fonts from the same bytes. An
// unreadable file is tried again next time.
std::shared_ptr<const std::vector<char>> FaceFile(const std::string& path) {
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<const std::vector<char>>> files;
  std::lock_guard<std::mutex> hold(lock);
  auto it = files.find(path);
  if (it != files.end()) return it->second;
  std::size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (data == nullptr) return nullptr;
  auto bytes = std::make_shared<const std::vector<char>>(static_cast<const char*>(data), static_cast<const char*>(data) + size);
  SDL_free(data);
  files[path] = bytes;
  return bytes;
}

// Frames an unused cached texture survives (about five seconds at 60 Hz).
constexpr std::uint64_t kKeepFrames = 300;
// Spare scaled copies kept for a size: a screenful of new pictures of one
// size (a turn's four cards) takes no more.
constexpr std::size_t kSpares = 4;
// How far ahead of a sprite's angle a picture of a sprite that keeps turning
// is turned, in degrees (under the degree within which one is reused).
constexpr float kTurnAhead = 0.5f;

SDL_FRect ToSdl(const RectF& r) { return {r.x, r.y, r.w, r.h}; }

std::uint64_t ShapeKey(int w, int h, float radius) {
  auto r = static_cast<std::uint64_t>(std::lround(radius * 4.0f)) & 0xffff;
  return (std::uint64_t(1) << 63) | (std::uint64_t(w & 0xffffff) << 40) | (std::uint64_t(h & 0xffffff) << 16) | r;
}

// The lines `text` takes broken at spaces to fit `wrap` pixels (newlines
// always break), measured as the library measures a line.
int CountLines(TTF_Font* font, const std::string& text, int wrap) {
  int lines = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line;
    int inParagraph = 1;
    for (std::size_t word = start; word < end;) {
      std::size_t next = std::min(text.find(' ', word), end);
      std::string tried = line.empty() ? text.substr(word, next - word) : line + ' ' + text.substr(word, next - word);
      int w = 0;
      TTF_SizeUTF8(font, tried.c_str(), &w, nullptr);
      if (w > wrap && !line.empty()) {
        ++inParagraph;
        line = text.substr(word, next - word);
      } else {
        line = std::move(tried);
      }
      word = next + 1;
    }
    lines += inParagraph;
    start = end + 1;
  }
  return lines;
}

// The narrowest width, down to half of `wrap`, that breaks `text` into no
// more than the `lines` it takes at `wrap`.
int BalancedWrap(TTF_Font* font, const std::string& text, int wrap, int lines) {
  if (lines <= 1) return wrap;
  int lo = wrap / 2, hi = wrap;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (CountLines(font, text, mid) <= lines) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return hi;
}

template <class Map>
void Evict(Map& map, std::uint64_t frame) {
  for (auto it = map.begin(); it != map.end();) {
    if (frame - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

int PixelsOf(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* target) : sdl_(sdl), target_(target) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Error(std::string("text drawing unavailable: ") + TTF_GetError());
  } else {
    ttfInit_ = true;
  }
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  opaqueFormat_ = DirectTarget() != nullptr ? std::uint32_t(SDL_PIXELFORMAT_RGB888) : std::uint32_t(SDL_PIXELFORMAT_ARGB8888);
}

Renderer::~Renderer() {
  for (auto& [k, t] : sprites_) SDL_DestroyTexture(t.texture);
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [k, s] : shapes_) SDL_DestroyTexture(s.tex.texture);
  for (auto& [k, s] : shadows_) SDL_DestroyTexture(s.tex.texture);
  for (auto& [k, t] : gradients_) SDL_DestroyTexture(t.texture);
  for (auto& [k, t] : scaledSprites_) SDL_DestroyTexture(t.texture);
  for (auto& [k, list] : spares_) {
    for (ScaledEntry& spare : list) SDL_DestroyTexture(spare.texture);
  }
  for (auto& [k, t] : turned_) SDL_DestroyTexture(t.texture.texture);
  for (auto& [k, t] : tinted_) SDL_DestroyTexture(t.texture);
  for (auto& [k, d] : dissolves_) SDL_DestroyTexture(d.texture);
  for (auto& [k, f] : fonts_) {
    if (f != nullptr) TTF_CloseFont(f);
  }
  // TTF stays initialised: other renderers may share it, and it is cheap.
}

void Renderer::OutputSize(int& w, int& h) const {
  if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0) w = h = 0;
}

void Renderer::BeginFrame(Color clear) {
  partialDrawn_ = false;
  clips_.clear();
  turnedUses_.clear();
  SDL_RenderSetClipRect(sdl_, nullptr);
  const bool hidden = clearHidden_;
  clearHidden_ = false;
  if (hidden) return;
  SDL_SetRenderDrawColor(sdl_, ColorByte(clear.r), ColorByte(clear.g), ColorByte(clear.b), ColorByte(clear.a));
  SDL_RenderClear(sdl_);
}

void Renderer::EndFrame() {
  ++frame_;
  Evict(sprites_, frame_);
  Evict(texts_, frame_);
  Evict(gradients_, frame_);
  for (auto it = scaledSprites_.begin(); it != scaledSprites_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      Retire(std::move(it->second));
      it = scaledSprites_.erase(it);
    } else {
      ++it;
    }
  }
  if (!spares_.empty()) {
    // Spares of a size no longer drawn, or more than its copies drawn, go.
    std::map<std::pair<int, int>, std::size_t> live;
    for (auto& [k, e] : scaledSprites_) ++live[{e.w, e.h}];
    for (auto it = spares_.begin(); it != spares_.end();) {
      const std::size_t keep = std::min(kSpares, live[it->first]);
      while (it->second.size() > keep) {
        SDL_DestroyTexture(it->second.back().texture);
        it->second.pop_back();
      }
      it = it->second.empty() ? spares_.erase(it) : std::next(it);
    }
  }
  for (auto it = directs_.begin(); it != directs_.end();) {
    it = frame_ - it->second.lastUsed > kKeepFrames ? directs_.erase(it) : std::next(it);
  }
  for (auto it = turned_.begin(); it != turned_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture.texture != nullptr) SDL_DestroyTexture(it->second.texture.texture);
      it = turned_.erase(it);
    } else {
      ++it;
    }
  }
  Evict(tinted_, frame_);
  Evict(dissolves_, frame_);
  for (auto it = levels_.begin(); it != levels_.end();) {
    it = frame_ - it->second.lastUsed > kKeepFrames ? levels_.erase(it) : std::next(it);
  }
  for (auto* map : {&shapes_, &shadows_}) {
    for (auto it = map->begin(); it != map->end();) {
      if (frame_ - it->second.tex.lastUsed > kKeepFrames) {
        SDL_DestroyTexture(it->second.tex.texture);
        it = map->erase(it);
      } else {
        ++it;
      }
    }
  }
}

void Renderer::FillRect(const RectF& r, Color c, const Turn& turn) {
  if (fingerprinting_) {
    NoteCover(r, c, c, turn);
    Command& cmd = Record(Command::Kind::Fill);
    cmd.r = r;
    cmd.c = c;
    cmd.turn = turn;
    cmd.wholeOnly = !turn.Upright();
    MixAll(10, r, c, turn);
    return Finish(cmd, r, turn, 1.0f);
  }
  if (r.Empty() || c.a <= 0.0f) return;
  if (turn.Upright()) {
    if (SDL_Surface* frame = ColorByte(c.a) < 255 ? DirectTarget() : nullptr) {
      BlendFill(r, c, frame);
      return;
    }
    SDL_SetRenderDrawColor(sdl_, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a));
    SDL_FRect fr = ToSdl(r);
    SDL_RenderFillRectF(sdl_, &fr);
    return;
  }
  FillVerticalGradient(r, c, c, turn);
}

void Renderer::FillVerticalGradient(const RectF& r, Color top, Color bottom, const Turn& turn) {
  if (fingerprinting_) {
    NoteCover(r, top, bottom, turn);
    Command& cmd = Record(Command::Kind::Gradient);
    cmd.r = r;
    cmd.c = top;
    cmd.c2 = bottom;
    cmd.turn = turn;
    // Its picture is copied 1:1 only at whole pixels.
    cmd.wholeOnly = !turn.Upright() || static_cast<int>(r.w) != PixelsOf(r.w) || static_cast<int>(r.h) != PixelsOf(r.h);
    MixAll(11, r, top, bottom, turn);
    return Finish(cmd, r, turn, 1.0f);
  }
  if (r.Empty()) return;
  SDL_Color t{ColorByte(top.r), ColorByte(top.g), ColorByte(top.b), ColorByte(top.a)};
  SDL_Color b{ColorByte(bottom.r), ColorByte(bottom.g), ColorByte(bottom.b), ColorByte(bottom.a)};
  if (turn.Upright()) {
    // A backdrop fills the window every frame: shading it once and copying
    // the picture costs a fraction of interpolating every pixel again. Each
    // row is one colour, so the picture is one pixel wide and stretched
    // across: the same pixels, without a whole window's texture to make and
    // upload (a GPU's first frame pays for that).
    int w = PixelsOf(r.w), h = PixelsOf(r.h);
    auto pack = [](SDL_Color c) { return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a; };
    auto& entry = gradients_[{w, h, pack(t), pack(b)}];
    if (entry.texture == nullptr) {
      std::vector<Uint32> px(static_cast<std::size_t>(h));
      for (int y = 0; y < h; ++y) {
        float k = (y + 0.5f) / static_cast<float>(h);
        auto mix = [k](Uint8 a, Uint8 z) { return static_cast<Uint32>(std::lround(a + (z - a) * k)); };
        px[static_cast<std::size_t>(y)] = mix(t.a, b.a) << 24 | mix(t.r, b.r) << 16 | mix(t.g, b.g) << 8 | mix(t.b, b.b);
      }
      const bool opaque = t.a == 255 && b.a == 255;
      // A frame the CPU draws into gets the rows as fills.
      if (opaque) {
        entry.rgba.resize(static_cast<std::size_t>(h) * 4);
        std::memcpy(entry.rgba.data(), px.data(), entry.rgba.size());
      }
      entry.texture = SDL_CreateTexture(sdl_, opaque ? opaqueFormat_ : std::uint32_t(SDL_PIXELFORMAT_ARGB8888),
                                        SDL_TEXTUREACCESS_STATIC, 1, h);
      if (entry.texture == nullptr) {
        Log::Error(std::string("cannot create a texture: ") + SDL_GetError());
      } else {
        SDL_UpdateTexture(entry.texture, nullptr, px.data(), 4);
        // Opaque ends make an opaque picture: a plain copy, no blending.
        SDL_SetTextureBlendMode(entry.texture, t.a == 255 && b.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        entry.w = 1;
        entry.h = h;
      }
    }
    entry.lastUsed = frame_;
    SDL_Surface* frame = entry.rgba.empty() ? nullptr : DirectTarget();
    // Copied 1:1 (placed as the software renderer places a copy, truncated),
    // each row is filled with its colour: no picture is read.
    if (frame != nullptr && entry.texture != nullptr && static_cast<int>(r.w) == w && static_cast<int>(r.h) == h) {
      SDL_RenderFlush(sdl_);
      const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
      int cx0 = std::max(0, x0), cy0 = std::max(0, y0), cx1 = std::min(frame->w, x0 + w), cy1 = std::min(frame->h, y0 + h);
      ClipTo(cx0, cy0, cx1, cy1);
      for (int y = cy0; y < cy1; ++y) {
        std::uint32_t colour = 0;
        std::memcpy(&colour, &entry.rgba[static_cast<std::size_t>(y - y0) * 4], 4);
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) +
                                                     static_cast<std::size_t>(y) * frame->pitch);
        if (cx0 < cx1) std::fill(row + cx0, row + cx1, colour);
      }
      return;
    }
    if (entry.texture != nullptr) {
      SDL_FRect fr = ToSdl(r);
      SDL_RenderCopyF(sdl_, entry.texture, nullptr, &fr);
      return;
    }
  }
  SDL_Vertex v[4] = {
      {{r.x, r.y}, t, {0, 0}},
      {{r.right(), r.y}, t, {1, 0}},
      {{r.right(), r.bottom()}, b, {1, 1}},
      {{r.x, r.bottom()}, b, {0, 1}},
  };
  if (!turn.Upright()) {
    SDL_FPoint p[4];
    TurnedCorners(r, turn, p);
    for (int i = 0; i < 4; ++i) v[i].position = p[i];
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(sdl_, nullptr, v, 4, indices, 6);
}

SDL_Texture* Renderer::Upload(const std::uint8_t* rgba, int w, int h, int pitch, bool streaming) {
  SDL_Texture* tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32,
                                       streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
  if (tex == nullptr) {
    Log::Error(std::string("cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(tex, nullptr, rgba, pitch);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

void Renderer::Blit(SDL_Texture* tex, const RectF& dst, Color c, const Turn& turn) {
  if (tex == nullptr || dst.Empty() || c.a <= 0.0f) return;
  SDL_SetTextureColorMod(tex, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b));
  SDL_SetTextureAlphaMod(tex, ColorByte(c.a));
  SDL_FRect fr = ToSdl(dst);
  if (turn.Upright()) {
    SDL_RenderCopyF(sdl_, tex, nullptr, &fr);
    return;
  }
  // SDL's angle turns clockwise on the y-down screen, the opposite sense.
  SDL_FPoint centre{turn.pivotX - dst.x, turn.pivotY - dst.y};
  SDL_RenderCopyExF(sdl_, tex, nullptr, &fr, -static_cast<double>(turn.degrees), &centre, SDL_FLIP_NONE);
}

SDL_Texture* Renderer::SpriteTexture(const Sprite& sprite) {
  SDL_Surface* s = vx::SpriteSurface(sprite);
  if (s == nullptr) return nullptr;
  auto& entry = sprites_[sprite.Id()];
  if (entry.texture == nullptr) {
    entry.texture = Upload(static_cast<const std::uint8_t*>(s->pixels), s->w, s->h, s->pitch, false);
    entry.w = s->w;
    entry.h = s->h;
  }
  entry.lastUsed = frame_;
  return entry.texture;
}

Renderer::ScaledEntry* Renderer::ScaledSprite(const Sprite& sprite, int w, int h) {
  SDL_Surface* s = vx::SpriteSurface(sprite);
  if (s == nullptr) return nullptr;
  auto& entry = scaledSprites_[{sprite.Id(), w, h}];
  if (entry.texture == nullptr) {
    auto spare = spares_.find({w, h});
    if (spare != spares_.end() && !spare->second.empty()) {
      entry = std::move(spare->second.back());
      spare->second.pop_back();
    } else {
      entry.argb.assign(static_cast<std::size_t>(w) * h, 0);
      entry.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
      if (entry.texture == nullptr) {
        Log::Error(std::string("cannot create a texture: ") + SDL_GetError());
        entry.lastUsed = frame_;
        return nullptr;
      }
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      entry.w = w;
      entry.h = h;
    }
    entry.premultiplied.alpha = -1;  // the storage may hold another sprite's picture
    // The same linear scaling the software renderer does on each draw, once.
    // It treats the four bytes of a pixel alike, so the sprite's own RGBA is
    // scaled and only the result is reordered to ARGB; at the sprite's own
    // size it is only reordered.
    const bool same = w == s->w && h == s->h;
    if (!same) {
      stretchScratch_.resize(static_cast<std::size_t>(w) * h);
      SDL_Surface* scaled =
          SDL_CreateRGBSurfaceWithFormatFrom(stretchScratch_.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
      const bool ok = scaled != nullptr && SDL_SoftStretchLinear(s, nullptr, scaled, nullptr) == 0;
      if (scaled != nullptr) SDL_FreeSurface(scaled);
      if (!ok) {
        Log::Error(std::string("cannot scale sprite \"") + sprite.name() + "\": " + SDL_GetError());
        Retire(std::move(entry));
        scaledSprites_.erase({sprite.Id(), w, h});
        return nullptr;
      }
    }
    for (int y = 0; y < h; ++y) {
      const auto* rgba = same ? static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch
                              : reinterpret_cast<const std::uint8_t*>(stretchScratch_.data() + static_cast<std::size_t>(y) * w);
      std::uint32_t* out = entry.argb.data() + static_cast<std::size_t>(y) * w;
      for (int x = 0; x < w; ++x, rgba += 4) {
        out[x] = std::uint32_t(rgba[3]) << 24 | std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 | rgba[2];
      }
    }
    entry.inkFound = false;
    SDL_UpdateTexture(entry.texture, nullptr, entry.argb.data(), w * 4);
  }
  entry.lastUsed = frame_;
  return &entry;
}

void Renderer::FindInk(ScaledEntry& entry) {
  if (entry.inkFound) return;
  entry.inkFound = true;
  const int w = entry.w, h = entry.h;
  entry.inkX0 = w;
  entry.inkY0 = h;
  entry.inkX1 = entry.inkY1 = 0;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = entry.argb.data() + static_cast<std::size_t>(y) * w;
    int first = 0, last = w;
    while (first < w && (row[first] >> 24) == 0) ++first;
    if (first == w) continue;
    while ((row[last - 1] >> 24) == 0) --last;
    entry.inkX0 = std::min(entry.inkX0, first);
    entry.inkX1 = std::max(entry.inkX1, last);
    entry.inkY0 = std::min(entry.inkY0, y);
    entry.inkY1 = y + 1;
  }
}

void Renderer::Retire(ScaledEntry&& entry) {
  if (entry.texture == nullptr) return;
  auto& list = spares_[{entry.w, entry.h}];
  if (list.size() < kSpares) {
    list.push_back(std::move(entry));
  } else {
    SDL_DestroyTexture(entry.texture);
  }
  entry.texture = nullptr;
}

bool Renderer::MakeSpare() {
  if (!software_ || scaledSprites_.empty()) return false;
  std::map<std::pair<int, int>, std::size_t> live;
  for (auto& [k, e] : scaledSprites_) ++live[{e.w, e.h}];
  for (auto& [size, count] : live) {
    auto& list = spares_[size];
    if (list.size() >= std::min(kSpares, count)) continue;
    ScaledEntry spare;
    spare.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size.first, size.second);
    if (spare.texture == nullptr) return false;
    SDL_SetTextureBlendMode(spare.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(spare.texture, SDL_ScaleModeLinear);
    spare.w = size.first;
    spare.h = size.second;
    // Written now, so its pages are the process's before a frame needs them.
    spare.argb.assign(static_cast<std::size_t>(size.first) * size.second, 0);
    spare.premultiplied.picture.pixels.assign(spare.argb.size(), 0);
    spare.premultiplied.picture.rows.resize(static_cast<std::size_t>(size.second));
    list.push_back(std::move(spare));
    return true;
  }
  return false;
}

void Renderer::BlitTurned(const ScaledEntry& scaled, std::uint64_t key, const RectF& dst, Color c,
                          const Turn& turn) {
  const int w = scaled.w, h = scaled.h;
  if (scaled.inkX1 <= scaled.inkX0 || scaled.inkY1 <= scaled.inkY0) return;
  const std::uint32_t tintKey = std::uint32_t(ColorByte(c.r)) << 24 | std::uint32_t(ColorByte(c.g)) << 16 |
                                std::uint32_t(ColorByte(c.b)) << 8 | ColorByte(c.a);
  // The same sprite turned twice in a frame (two flakes) has an entry each.
  const int use = replayTurnUse_ >= 0 ? replayTurnUse_ : turnedUses_[{key, w, h}]++;
  auto& entry = turned_[{key, w, h, use}];
  entry.lastUsed = frame_;
  SDL_Surface* frame = DirectTarget();
  // A turn that moved less than a degree in the same tint draws the picture
  // turned last time, moved to where the sprite is now: turning is most of
  // the cost of a falling logo, and the eye cannot tell the difference.
  if (entry.partW > 0 && entry.tint == tintKey && std::fabs(turn.degrees - entry.degrees) < 1.0f &&
      (frame != nullptr) == (entry.texture.texture == nullptr)) {
    DrawTurned(entry, static_cast<int>(std::lround(dst.x + entry.offsetX)),
               static_cast<int>(std::lround(dst.y + entry.offsetY)), frame);
    return;
  }
  // A turn that keeps going turns the picture half a degree further on, so
  // it serves a degree and a half of the turn before it is turned again,
  // never more than a degree from the sprite's own angle.
  Turn drawn = turn;
  if (entry.partW > 0 && entry.tint == tintKey) drawn.degrees += std::copysign(kTurnAhead, turn.degrees - entry.degrees);
  float rad = drawn.degrees * 3.14159265358979f / 180.0f;
  float cs = std::cos(rad), sn = std::sin(rad);
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  TurnedBounds(dst, drawn, minX, minY, maxX, maxY);
  // Only the part of the box the picture's ink can reach is turned: a
  // sample is not clear only within a texel of the ink, so that part is the
  // ink's box grown by a texel, turned, and grown by a pixel more against
  // rounding. Every sample is taken as it is in the whole box.
  float inkMinX = 0, inkMinY = 0, inkMaxX = 0, inkMaxY = 0;
  TurnedBounds({dst.x + static_cast<float>(scaled.inkX0 - 1), dst.y + static_cast<float>(scaled.inkY0 - 1),
                static_cast<float>(scaled.inkX1 - scaled.inkX0 + 2), static_cast<float>(scaled.inkY1 - scaled.inkY0 + 2)},
               drawn, inkMinX, inkMinY, inkMaxX, inkMaxY);
  // A falling logo waits above the screen before it enters: nothing is
  // turned while its ink lies wholly outside the window and the clip.
  RectF seen{0.0f, 0.0f, 0.0f, 0.0f};
  int outW = 0, outH = 0;
  OutputSize(outW, outH);
  seen.w = static_cast<float>(outW);
  seen.h = static_cast<float>(outH);
  if (!clips_.empty()) seen = seen.Intersect(clips_.back());
  if (inkMaxX <= seen.x || inkMaxY <= seen.y || inkMinX >= seen.right() || inkMinY >= seen.bottom()) return;
  const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
  const int bw = static_cast<int>(std::ceil(maxX)) - x0, bh = static_cast<int>(std::ceil(maxY)) - y0;
  if (bw <= 0 || bh <= 0) return;
  const int kx0 = std::max(0, static_cast<int>(std::floor(inkMinX)) - 1 - x0);
  const int ky0 = std::max(0, static_cast<int>(std::floor(inkMinY)) - 1 - y0);
  const int kx1 = std::min(bw, static_cast<int>(std::ceil(inkMaxX)) + 1 - x0);
  const int ky1 = std::min(bh, static_cast<int>(std::ceil(inkMaxY)) + 1 - y0);
  if (kx1 <= kx0 || ky1 <= ky0) return;
  const int pw = kx1 - kx0, ph = ky1 - ky0;
  // Into the frame the picture goes premultiplied, with each row's span.
  std::vector<std::uint32_t>& pixels = frame != nullptr ? entry.direct.pixels : turnScratch_;
  // Blended straight in, only each row's span is read: only the part
  // turned is written.
  if (frame != nullptr) {
    pixels.resize(static_cast<std::size_t>(pw) * ph);
    entry.direct.rows.assign(static_cast<std::size_t>(ph), {});
  } else {
    pixels.assign(static_cast<std::size_t>(pw) * ph, 0);
  }
  // The tint as tables, one a channel: a look-up instead of a division.
  std::uint8_t tint[4][256];
  const int tintByte[4] = {ColorByte(c.b), ColorByte(c.g), ColorByte(c.r), ColorByte(c.a)};  // ARGB from the low byte
  for (int ch = 0; ch < 4; ++ch)
    for (int v = 0; v < 256; ++v) tint[ch][v] = static_cast<std::uint8_t>((v * tintByte[ch] + 127) / 255);
  const bool plain = tintByte[0] == 255 && tintByte[1] == 255 && tintByte[2] == 255;
  const TurnSource source{scaled.argb.data(), w, h, tint, plain, frame != nullptr};
  for (int y = ky0; y < ky1; ++y) {
    // Each window pixel's centre turned back into the picture's pixels.
    float oy = y0 + y + 0.5f - turn.pivotY;
    float ox = x0 + 0.5f - turn.pivotX;
    float u = turn.pivotX + ox * cs - oy * sn - dst.x - 0.5f;
    float v = turn.pivotY + ox * sn + oy * cs - dst.y - 0.5f;
    std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y - ky0) * pw;
    // The part of the row whose samples fall on the picture (-1 < u < w,
    // -1 < v < h), so the bounding box's empty corners cost nothing.
    float from = 0.0f, to = static_cast<float>(bw);
    auto keep = [&](float start, float step, float low, float high) {
      if (step == 0.0f) {
        if (start <= low || start >= high) to = from;
        return;
      }
      float t0 = (low - start) / step, t1 = (high - start) / step;
      from = std::max(from, std::min(t0, t1));
      to = std::min(to, std::max(t0, t1));
    };
    keep(u, cs, -1.0f, static_cast<float>(w));
    keep(v, sn, -1.0f, static_cast<float>(h));
    if (!(from < to)) continue;
    const int xFrom = std::max(0, static_cast<int>(std::floor(from))), xTo = std::min(bw, static_cast<int>(std::ceil(to)));
    const int inkFrom = std::max(xFrom, kx0), inkTo = std::min(xTo, kx1);
    if (inkFrom >= inkTo) continue;
    // Fixed point, 16 bits of fraction, one pixel up so it stays positive;
    // the row's first sample stepped on to the ink's part in whole steps.
    constexpr float kOne = 65536.0f;
    const std::int64_t dU = std::llround(cs * kOne), dV = std::llround(sn * kOne);
    const std::int64_t U = std::llround((u + cs * xFrom + 1.0f) * kOne) + dU * (inkFrom - xFrom);
    const std::int64_t V = std::llround((v + sn * xFrom + 1.0f) * kOne) + dV * (inkFrom - xFrom);
    TurnRow(source, U, V, dU, dV, inkFrom - kx0, inkTo - kx0, pw, out);
    if (frame == nullptr) continue;
    // The row's span as DirectPicture::FindRows finds it: the pixels not
    // clear, and the first run of opaque ones in it.
    int first = inkFrom - kx0, last = inkTo - kx0;
    while (first < last && (out[first] >> 24) == 0) ++first;
    if (first == last) continue;
    while ((out[last - 1] >> 24) == 0) --last;
    int opaqueFrom = first;
    while (opaqueFrom < last && (out[opaqueFrom] >> 24) != 255) ++opaqueFrom;
    int opaqueTo = opaqueFrom;
    while (opaqueTo < last && (out[opaqueTo] >> 24) == 255) ++opaqueTo;
    entry.direct.rows[static_cast<std::size_t>(y - ky0)] = {first, last, opaqueFrom, opaqueTo};
  }
  entry.partW = 0;
  if (frame != nullptr) {
    if (entry.texture.texture != nullptr) SDL_DestroyTexture(entry.texture.texture);
    entry.texture = {};
    entry.direct.w = pw;
    entry.direct.h = ph;
  } else {
    // One texture, square on its diagonal so every turn fits.
    if (entry.texture.texture == nullptr) {
      int side = static_cast<int>(std::ceil(std::sqrt(float(w) * w + float(h) * h))) + 3;
      entry.texture.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, side, side);
      if (entry.texture.texture == nullptr) return;
      SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
      entry.texture.w = side;
      entry.texture.h = side;
    }
    if (pw > entry.texture.w || ph > entry.texture.h) return;
    SDL_Rect part{0, 0, pw, ph};
    SDL_UpdateTexture(entry.texture.texture, &part, turnScratch_.data(), pw * 4);
  }
  entry.partW = pw;
  entry.partH = ph;
  entry.degrees = drawn.degrees;
  entry.tint = tintKey;
  entry.offsetX = static_cast<float>(x0 + kx0) - dst.x;
  entry.offsetY = static_cast<float>(y0 + ky0) - dst.y;
  DrawTurned(entry, x0 + kx0, y0 + ky0, frame);
}

SDL_Surface* Renderer::DirectTarget() const {
  if (!software_) return nullptr;
  SDL_Surface* target = target_;
  if (SDL_Window* window = SDL_RenderGetWindow(sdl_)) target = SDL_GetWindowSurface(window);
  if (target == nullptr || target->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(target)) return nullptr;
  return target;
}

void Renderer::DrawTurned(const TurnedEntry& entry, int x0, int y0, SDL_Surface* frame) {
  if (frame != nullptr) {
    BlendDirect(entry.direct, x0, y0, frame);
    return;
  }
  SDL_Rect part{0, 0, entry.partW, entry.partH};
  SDL_Rect at{x0, y0, entry.partW, entry.partH};
  SDL_RenderCopy(sdl_, entry.texture.texture, &part, &at);
}

void Renderer::DirectPicture::FindRows() {
  rows.assign(static_cast<std::size_t>(h), {});
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* p = pixels.data() + static_cast<std::size_t>(y) * w;
    Row& row = rows[static_cast<std::size_t>(y)];
    int first = 0, last = w;
    while (first < w && (p[first] >> 24) == 0) ++first;
    while (last > first && (p[last - 1] >> 24) == 0) --last;
    int from = first;
    while (from < last && (p[from] >> 24) != 255) ++from;
    int to = from;
    while (to < last && (p[to] >> 24) == 255) ++to;
    row = {first, last, from, to};
  }
}

void Renderer::BlendDirect(const DirectPicture& picture, int x0, int y0, SDL_Surface* frame) {
  // What the queued calls draw lies below: they go first.
  SDL_RenderFlush(sdl_);
  int cx0 = 0, cy0 = 0, cx1 = frame->w, cy1 = frame->h;
  ClipTo(cx0, cy0, cx1, cy1);
  for (int y = std::max(0, cy0 - y0); y < picture.h && y0 + y < cy1; ++y) {
    const DirectPicture::Row& span = picture.rows[static_cast<std::size_t>(y)];
    const int from = std::max(span.first, cx0 - x0), to = std::min(span.last, cx1 - x0);
    if (from >= to) continue;
    const std::uint32_t* in = picture.pixels.data() + static_cast<std::size_t>(y) * picture.w;
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) +
                                                 static_cast<std::size_t>(y0 + y) * frame->pitch);
    auto blend = [&](int a, int b) {
      for (int x = a; x < b; ++x) {
        std::uint32_t* out = row + (x0 + x);
        // Out of 256, so a clear pixel leaves the frame exactly as it was.
        const std::uint32_t p = in[x], inv = 256 - (p >> 24), d = *out;
        const std::uint32_t rb = (((d & 0xff00ffu) * inv) >> 8) & 0xff00ffu;
        const std::uint32_t g = (((d & 0xff00u) * inv) >> 8) & 0xff00u;
        *out = (p & 0xffffffu) + rb + g;
      }
    };
    const int opaqueFrom = std::clamp(span.opaqueFrom, from, to), opaqueTo = std::clamp(span.opaqueTo, opaqueFrom, to);
    blend(from, opaqueFrom);
    std::copy(in + opaqueFrom, in + opaqueTo, row + (x0 + opaqueFrom));
    blend(opaqueTo, to);
  }
}

bool Renderer::DrawBaked(int kind, std::uint64_t key, const std::uint8_t* rgba, int w, int h, Color c, const RectF& at) {
  SDL_Surface* frame = DirectTarget();
  // Placed and sized as the software renderer places a copy: truncated.
  const int drawnW = static_cast<int>(at.w), drawnH = static_cast<int>(at.h);
  if (frame != nullptr && drawnW >= 1 && drawnH >= 1) {
    const Uint8 t[4] = {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
    const std::uint32_t tint = std::uint32_t(t[0]) << 24 | std::uint32_t(t[1]) << 16 | std::uint32_t(t[2]) << 8 | t[3];
    auto& entry = directs_[{kind, key}];
    entry.lastUsed = frame_;
    DirectPicture& pic = entry.picture;
    if (pic.w != drawnW || pic.h != drawnH || entry.tint != tint || pic.pixels.empty()) {
      pic.w = drawnW;
      pic.h = drawnH;
      pic.pixels.resize(static_cast<std::size_t>(drawnW) * drawnH);
      // The tint as SDL's modulation computes it.
      std::vector<std::uint32_t>& tinted = stretchScratch_;
      tinted.resize(static_cast<std::size_t>(w) * h);
      for (std::size_t i = 0; i < tinted.size(); ++i) {
        const std::uint8_t* in = rgba + i * 4;
        tinted[i] = (in[3] * t[3] / 255u) << 24 | (in[0] * t[0] / 255u) << 16 | (in[1] * t[1] / 255u) << 8 |
                    in[2] * t[2] / 255u;
      }
      // Drawn at another size, it is scaled once here as SDL scales a copy
      // on every draw; the same picture, but one a clip cannot resample.
      const bool same = drawnW == w && drawnH == h;
      std::vector<std::uint32_t> scaled;
      if (!same) {
        scaled.resize(pic.pixels.size());
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(tinted.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to =
            SDL_CreateRGBSurfaceWithFormatFrom(scaled.data(), drawnW, drawnH, 32, drawnW * 4, SDL_PIXELFORMAT_ARGB8888);
        const bool ok = from != nullptr && to != nullptr && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
        if (from != nullptr) SDL_FreeSurface(from);
        if (to != nullptr) SDL_FreeSurface(to);
        if (!ok) {
          Log::Error(std::string("cannot scale a picture: ") + SDL_GetError());
          pic.pixels.clear();
          return false;
        }
      }
      const std::vector<std::uint32_t>& source = same ? tinted : scaled;
      for (std::size_t i = 0; i < pic.pixels.size(); ++i) {
        const std::uint32_t p = source[i], a = p >> 24;
        pic.pixels[i] = a << 24 | (((p >> 16) & 0xff) * a + 127) / 255 << 16 | (((p >> 8) & 0xff) * a + 127) / 255 << 8 |
                        ((p & 0xff) * a + 127) / 255;
      }
      pic.FindRows();
      entry.tint = tint;
    }
    BlendDirect(pic, static_cast<int>(at.x), static_cast<int>(at.y), frame);
    return true;
  }
  SDL_Texture* baked = Tinted(kind, key, rgba, w, h, c);
  if (baked == nullptr) return false;
  Blit(baked, at, Color::White());
  return true;
}

SDL_Texture* Renderer::Tinted(int kind, std::uint64_t key, const std::uint8_t* rgba, int w, int h, Color c) {
  const Uint8 t[4] = {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
  const std::uint32_t tint = std::uint32_t(t[0]) << 24 | std::uint32_t(t[1]) << 16 | std::uint32_t(t[2]) << 8 | t[3];
  auto& entry = tinted_[{kind, key}];
  entry.lastUsed = frame_;
  if (entry.texture != nullptr && (entry.w != w || entry.h != h)) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
  }
  if (entry.texture == nullptr) {
    entry.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (entry.texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.w = w;
    entry.h = h;
  } else if (entry.tint == tint) {
    return entry.texture;
  }
  void* dst = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(entry.texture, nullptr, &dst, &pitch) != 0) return nullptr;
  // As SDL's own modulation computes it: channel times tint over 255.
  std::uint8_t scale[4][256];
  for (int ch = 0; ch < 4; ++ch)
    for (int v = 0; v < 256; ++v) scale[ch][v] = static_cast<std::uint8_t>(v * t[ch] / 255);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* in = rgba + static_cast<std::size_t>(y) * w * 4;
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst) + static_cast<std::size_t>(y) * pitch);
    for (int x = 0; x < w; ++x, in += 4) {
      out[x] = std::uint32_t(scale[3][in[3]]) << 24 | std::uint32_t(scale[0][in[0]]) << 16 |
               std::uint32_t(scale[1][in[1]]) << 8 | scale[2][in[2]];
    }
  }
  SDL_UnlockTexture(entry.texture);
  entry.tint = tint;
  return entry.texture;
}

Renderer::ShapeEntry& Renderer::Shape(int w, int h, float radius) {
  auto& entry = shapes_[ShapeKey(w, h, radius)];
  if (entry.tex.texture == nullptr) {
    entry.pixels = MakeRoundedRect(w, h, radius);
    entry.tex.texture = Upload(entry.pixels.rgba.data(), w, h, w * 4, false);
    entry.tex.w = w;
    entry.tex.h = h;
  }
  entry.tex.lastUsed = frame_;
  return entry;
}

SDL_Texture* Renderer::Dissolved(std::uint64_t sourceKey, const Material& m, int step, const std::uint8_t* pixels,
                                 int w, int h, int pitch, Color tint) {
  tint.a = 1.0f;
  auto& entry = dissolves_[DissolveKey{sourceKey, &m, m.noiseSeed}];
  entry.lastUsed = frame_;
  if (entry.texture != nullptr && (entry.w != w || entry.h != h)) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
  }
  if (entry.texture == nullptr) {
    entry.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (entry.texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.w = w;
    entry.h = h;
    entry.step = -1;
  }
  // The picture changes only when the progress moves by a visible step.
  if (entry.step != step || !(entry.tint == tint)) {
    auto& levels = levels_[LevelsKey{m.noiseSeed, m.noiseScale, w, h}];
    levels.lastUsed = frame_;
    if (!levels.levels) levels.levels = std::make_unique<DissolveLevels>(w, h, m.noiseSeed, m.noiseScale);
    DissolveLook look{static_cast<float>(step) / DissolveLevels::kLevels, m.edgeWidth, m.edgeColor, tint};
    ApplyDissolve(pixels, w, h, pitch, *levels.levels, look, entry.scratch);
    SDL_UpdateTexture(entry.texture, nullptr, entry.scratch.rgba.data(), w * 4);
    entry.step = step;
    entry.tint = tint;
  }
  return entry.texture;
}

void Renderer::DrawShape(const RectF& r, float radius, Color c, const Material* material, const Turn& turn) {
  if (fingerprinting_) {
    Command& cmd = Record(Command::Kind::Shape);
    cmd.r = r;
    cmd.radius = radius;
    cmd.c = c;
    cmd.material = material;
    cmd.turn = turn;
    // Blended on the CPU at any size unless it dissolves; through SDL it is
    // copied 1:1 only at whole pixels.
    const bool dissolve = material != nullptr && material->kind() == MaterialKind::Dissolve;
    const bool wholePixels = static_cast<int>(r.w) == PixelsOf(r.w) && static_cast<int>(r.h) == PixelsOf(r.h);
    cmd.wholeOnly = !turn.Upright() || !(wholePixels || (software_ && !dissolve && DirectTarget() != nullptr));
    MixAll(12, r, radius, c, turn);
    MixMaterial(material);
    return Finish(cmd, r, turn, 1.0f);
  }
  if (r.Empty() || c.a <= 0.0f) return;
  bool dissolve = material != nullptr && material->kind() == MaterialKind::Dissolve;
  int step = dissolve ? DissolveStep(material->GetFloat(Material::kProgress, 1.0f)) : DissolveLevels::kLevels;
  if (step <= 0) return;
  if (radius <= 0.0f && step >= DissolveLevels::kLevels) {
    FillRect(r, c, turn);
    return;
  }
  int w = PixelsOf(r.w), h = PixelsOf(r.h);
  ShapeEntry& shape = Shape(w, h, radius);
  if (step >= DissolveLevels::kLevels) {
    if (!(software_ && turn.Upright() && DrawBaked(0, ShapeKey(w, h, radius), shape.pixels.rgba.data(), w, h, c, r))) {
      Blit(shape.tex.texture, r, c, turn);
    }
  } else if (SDL_Surface* frame = software_ && turn.Upright() && static_cast<int>(r.w) == w && static_cast<int>(r.h) == h
                                       ? DirectTarget()
                                       : nullptr) {
    if (shape.argb.empty()) {
      shape.argb.resize(static_cast<std::size_t>(w) * h);
      const std::uint8_t* in = shape.pixels.rgba.data();
      for (std::size_t i = 0; i < shape.argb.size(); ++i, in += 4) {
        shape.argb[i] = std::uint32_t(in[3]) << 24 | std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
      }
    }
    DrawDissolvedDirect(shape.argb.data(), shape.premultiplied, w, h, *material, step, c, static_cast<int>(r.x),
                        static_cast<int>(r.y), frame);
  } else {
    Blit(Dissolved(ShapeKey(w, h, radius), *material, step, shape.pixels.rgba.data(), w, h, w * 4, c), r,
         Color::White().WithAlpha(c.a), turn);
  }
}

void Renderer::DrawShadow(const RectF& r, float radius, float blur, Color c, const Turn& turn) {
  int pad = static_cast<int>(std::ceil(std::max(blur, 0.0f)));
  if (fingerprinting_) {
    Command& cmd = Record(Command::Kind::Shadow);
    cmd.r = r;
    cmd.radius = radius;
    cmd.blur = blur;
    cmd.c = c;
    cmd.turn = turn;
    const bool wholePixels = static_cast<int>(r.w) == PixelsOf(r.w) && static_cast<int>(r.h) == PixelsOf(r.h);
    cmd.wholeOnly = !turn.Upright() || !(wholePixels || (software_ && DirectTarget() != nullptr));
    MixAll(13, r, radius, blur, c, turn);
    const RectF spread{r.x - pad, r.y - pad, r.w + 2.0f * pad, r.h + 2.0f * pad};
    return Finish(cmd, spread, turn, 1.0f);
  }
  if (r.Empty() || c.a <= 0.0f) return;
  int w = PixelsOf(r.w), h = PixelsOf(r.h);
  const std::uint64_t key = ShapeKey(w, h, radius) ^ (std::uint64_t(pad & 0x3ff) << 30);
  auto& entry = shadows_[key];
  if (entry.tex.texture == nullptr) {
    entry.pixels = MakeShadow(w, h, radius, blur);
    entry.tex.texture = Upload(entry.pixels.rgba.data(), entry.pixels.width, entry.pixels.height,
                               entry.pixels.width * 4, false);
    entry.tex.w = entry.pixels.width;
    entry.tex.h = entry.pixels.height;
  }
  entry.tex.lastUsed = frame_;
  RectF spread{r.x - pad, r.y - pad, r.w + 2.0f * pad, r.h + 2.0f * pad};
  if (!(software_ && turn.Upright() &&
        DrawBaked(1, key, entry.pixels.rgba.data(), entry.pixels.width, entry.pixels.height, c, spread))) {
    Blit(entry.tex.texture, spread, c, turn);
  }
}

void Renderer::DrawSprite(const Sprite& sprite, const RectF& dst, Color c, const Material* material,
                          const Turn& turn) {
  if (fingerprinting_) {
    Command& cmd = Record(Command::Kind::Sprite);
    cmd.sprite = &sprite;
    cmd.r = dst;
    cmd.c = c;
    cmd.material = material;
    cmd.turn = turn;
    MixAll(14, sprite.Id(), dst, c, turn);
    // What a frame with time to spare may prepare for this sprite: the
    // scaled copy it is drawn from, and what its dissolve will need.
    const bool dissolve = material != nullptr && material->kind() == MaterialKind::Dissolve;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h), area = sprite.Width() * sprite.Height();
    if (software_ && turn.Upright() && w >= 1 && h >= 1 && (w * h < area || (dissolve && w * h == area))) {
      upcoming_.push_back({&sprite, w, h, c, dissolve, dissolve ? material->noiseSeed : 0u,
                           dissolve ? material->noiseScale : 0.0f});
    }
    MixMaterial(material);
    // Which paths of the drawing below copy pixels 1:1 or blend them on the
    // CPU (exact under any clip), and which leave SDL to scale or turn them.
    const int step = dissolve ? DissolveStep(material->GetFloat(Material::kProgress, 1.0f)) : DissolveLevels::kLevels;
    const bool ownSize = turn.Upright() && w == sprite.Width() && h == sprite.Height();
    const bool smaller = software_ && w >= 1 && h >= 1 && w * h < area;
    if (step < DissolveLevels::kLevels) {
      cmd.wholeOnly = !(turn.Upright() && DirectTarget() != nullptr && w >= 1 && h >= 1 && w * h <= area) && !ownSize;
    } else {
      cmd.wholeOnly = !smaller && !ownSize;
    }
    float margin = 1.0f;
    RectF reach = dst;
    if (!turn.Upright()) {
      // A turn within a degree of the last one draws the picture turned
      // then, a pixel or two larger or smaller.
      margin = 2.0f + 0.02f * (dst.w + dst.h);
      cmd.turnUse = recordUses_[{sprite.Id(), w, h}]++;
      // Turned from its scaled copy, it draws within a texel of that copy's
      // ink (see BlitTurned); a copy not made yet counts as all ink.
      auto scaled = scaledSprites_.find({sprite.Id(), w, h});
      if (smaller && step >= DissolveLevels::kLevels && scaled != scaledSprites_.end() &&
          scaled->second.texture != nullptr) {
        FindInk(scaled->second);
      }
      if (smaller && step >= DissolveLevels::kLevels && scaled != scaledSprites_.end() &&
          scaled->second.texture != nullptr && scaled->second.inkX1 > scaled->second.inkX0) {
        const ScaledEntry& e = scaled->second;
        reach = {dst.x + static_cast<float>(e.inkX0 - 1), dst.y + static_cast<float>(e.inkY0 - 1),
                 static_cast<float>(e.inkX1 - e.inkX0 + 2), static_cast<float>(e.inkY1 - e.inkY0 + 2)};
      }
    }
    return Finish(cmd, reach, turn, margin);
  }
  if (dst.Empty() || c.a <= 0.0f) return;
  // A sprite waiting outside the window (a card about to slide in) shows
  // nothing: it is not scaled until it comes into view.
  if (turn.Upright() && !InView(dst)) return;
  bool dissolve = material != nullptr && material->kind() == MaterialKind::Dissolve;
  int step = dissolve ? DissolveStep(material->GetFloat(Material::kProgress, 1.0f)) : DissolveLevels::kLevels;
  if (step <= 0) return;
  if (step >= DissolveLevels::kLevels) {
    // The software renderer scales a picture to the whole pixels it covers
    // on every draw; a sprite drawn smaller keeps that scaled copy instead.
    int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (software_ && w >= 1 && h >= 1 && w * h < sprite.Width() * sprite.Height()) {
      if (ScaledEntry* scaled = ScaledSprite(sprite, w, h)) {
        RectF at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
        if (turn.Upright()) {
          Blit(scaled->texture, at, c);
        } else if (c.a > 0.0f) {
          FindInk(*scaled);
          BlitTurned(*scaled, sprite.Id(), at, c, turn);
        }
        return;
      }
    }
    Blit(SpriteTexture(sprite), dst, c, turn);
    return;
  }
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  SDL_Surface* frame = turn.Upright() ? DirectTarget() : nullptr;
  // Drawn at its own size or smaller, the sprite is dissolved at the drawn size.
  if (frame != nullptr && w >= 1 && h >= 1 && w * h <= sprite.Width() * sprite.Height()) {
    if (ScaledEntry* scaled = ScaledSprite(sprite, w, h)) {
      DrawDissolvedDirect(scaled->argb.data(), scaled->premultiplied, w, h, *material, step, c,
                          static_cast<int>(dst.x), static_cast<int>(dst.y), frame);
      return;
    }
  }
  SDL_Surface* s = vx::SpriteSurface(sprite);
  if (s == nullptr) return;
  Blit(Dissolved(sprite.Id(), *material, step, static_cast<const std::uint8_t*>(s->pixels), s->w, s->h, s->pitch, c),
       dst, Color::White().WithAlpha(c.a), turn);
}

void Renderer::Premultiply(const std::uint32_t* argb, int w, int h, Color c, Premultiplied& pre) {
  Color tint = c;
  tint.a = 1.0f;
  const int alpha = ColorByte(c.a);
  DirectPicture& pic = pre.picture;
  if (Premultiplied::Valid(pre, w, h, c)) return;
  // The pixels ApplyDissolve keeps, premultiplied as BlendDirect takes them:
  // the tint truncated, then the alpha.
  std::uint8_t tinted[3][256];
  const float tintOf[3] = {tint.r, tint.g, tint.b};
  for (int ch = 0; ch < 3; ++ch)
    for (int v = 0; v < 256; ++v) tinted[ch][v] = static_cast<std::uint8_t>(std::clamp(v * tintOf[ch], 0.0f, 255.0f));
  pic.w = w;
  pic.h = h;
  pic.pixels.resize(static_cast<std::size_t>(w) * h);
  const bool plain = alpha == 255 && tint == Color::White();
  for (std::size_t i = 0; i < pic.pixels.size(); ++i) {
    const std::uint32_t p = argb[i];
    // Untinted, an opaque pixel stays as it is and a clear one clear.
    if (plain && ((p >> 24) == 255 || (p >> 24) == 0)) {
      pic.pixels[i] = (p >> 24) == 0 ? 0u : p;
      continue;
    }
    const std::uint32_t a = ((p >> 24) * static_cast<std::uint32_t>(alpha) + 127) / 255;
    pic.pixels[i] = a << 24 | (tinted[0][(p >> 16) & 0xff] * a + 127) / 255 << 16 |
                    (tinted[1][(p >> 8) & 0xff] * a + 127) / 255 << 8 | (tinted[2][p & 0xff] * a + 127) / 255;
  }
  pic.FindRows();
  pre.tint = tint;
  pre.alpha = alpha;
}

DissolveLevels& Renderer::Levels(unsigned seed, float scale, int w, int h) {
  auto& levels = levels_[LevelsKey{seed, scale, w, h}];
  levels.lastUsed = frame_;
  if (!levels.levels) levels.levels = std::make_unique<DissolveLevels>(w, h, seed, scale);
  return *levels.levels;
}

void Renderer::PrepareUpcoming() {
  if (DirectTarget() == nullptr) return;
  for (const Upcoming& d : upcoming_) {
    auto scaled = scaledSprites_.find({d.sprite->Id(), d.w, d.h});
    if (scaled == scaledSprites_.end() || scaled->second.texture == nullptr) {
      ScaledSprite(*d.sprite, d.w, d.h);
      return;
    }
    scaled->second.lastUsed = frame_;
    if (!d.dissolve) continue;
    if (!Premultiplied::Valid(scaled->second.premultiplied, d.w, d.h, d.c)) {
      Premultiply(scaled->second.argb.data(), d.w, d.h, d.c, scaled->second.premultiplied);
      return;
    }
    if (levels_.find(LevelsKey{d.seed, d.scale, d.w, d.h}) == levels_.end()) {
      Levels(d.seed, d.scale, d.w, d.h);
      return;
    }
  }
}

bool Renderer::InView(const RectF& r) const {
  int w = 0, h = 0;
  OutputSize(w, h);
  RectF seen{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
  if (!clips_.empty()) seen = seen.Intersect(clips_.back());
  return r.right() > seen.x && r.bottom() > seen.y && r.x < seen.right() && r.y < seen.bottom();
}

// Its inner loop is most of a dissolve frame's time, and how that loop lies
// against the 64-byte lines the CPU fetches moved a dissolve frame's median
// by a tenth or more as unrelated code above it grew or shrank: it starts on
// a line of its own.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
[[gnu::aligned(64)]]
#endif
void Renderer::DrawDissolvedDirect(const std::uint32_t* argb, Premultiplied& pre, int w, int h, const Material& m,
                                   int step, Color c, int x0, int y0, SDL_Surface* frame) {
  Premultiply(argb, w, h, c, pre);
  const DirectPicture& pic = pre.picture;
  std::uint8_t tinted[3][256];
  const float tintOf[3] = {c.r, c.g, c.b};
  for (int ch = 0; ch < 3; ++ch)
    for (int v = 0; v < 256; ++v) tinted[ch][v] = static_cast<std::uint8_t>(std::clamp(v * tintOf[ch], 0.0f, 255.0f));
  const DissolveLevels& levels = Levels(m.noiseSeed, m.noiseScale, w, h);
  int weight[DissolveLevels::kLevels];
  DissolveWeights(step, m.edgeWidth, weight);
  const int rim[3] = {ColorByte(m.edgeColor.r), ColorByte(m.edgeColor.g), ColorByte(m.edgeColor.b)};

  SDL_RenderFlush(sdl_);
  int cx0 = 0, cy0 = 0, cx1 = frame->w, cy1 = frame->h;
  ClipTo(cx0, cy0, cx1, cy1);
  for (int y = std::max(0, cy0 - y0); y < h && y0 + y < cy1; ++y) {
    const DirectPicture::Row& span = pic.rows[static_cast<std::size_t>(y)];
    const int from = std::max(span.first, cx0 - x0), to = std::min(span.last, cx1 - x0);
    if (from >= to) continue;
    const std::size_t at = static_cast<std::size_t>(y) * w;
    const std::uint32_t* base = pic.pixels.data() + at;
    const std::uint32_t* src = argb + at;
    const std::uint8_t* level = levels.levels.data() + at;
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) +
                                                 static_cast<std::size_t>(y0 + y) * frame->pitch) + x0;
    for (int x = from; x < to; ++x) {
      const int k = weight[level[x]];
      if (k < 0) continue;
      std::uint32_t p = base[x];
      const std::uint32_t a = p >> 24;
      if (k > 0) {
        // On the rim: the tinted colour shaded towards the rim's.
        const std::uint32_t s = src[x];
        const int t[3] = {tinted[0][(s >> 16) & 0xff], tinted[1][(s >> 8) & 0xff], tinted[2][s & 0xff]};
        std::uint32_t mixed[3];
        for (int ch = 0; ch < 3; ++ch) {
          mixed[ch] = static_cast<std::uint32_t>(t[ch] + (((rim[ch] - t[ch]) * k + 128) >> 8));
          mixed[ch] = (mixed[ch] * a + 127) / 255;
        }
        p = a << 24 | mixed[0] << 16 | mixed[1] << 8 | mixed[2];
      }
      if (a == 255) {
        row[x] = p;
      } else {
        // Out of 256, as BlendDirect blends.
        const std::uint32_t inv = 256 - a, d = row[x];
        row[x] = (p & 0xffffffu) + ((((d & 0xff00ffu) * inv) >> 8) & 0xff00ffu) + ((((d & 0xff00u) * inv) >> 8) & 0xff00u);
      }
    }
  }
}

void Renderer::BlendFill(const RectF& r, Color c, SDL_Surface* frame) {
  SDL_RenderFlush(sdl_);
  // The pixels the software renderer's own fill covers.
  int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  int x1 = x0 + static_cast<int>(r.w), y1 = y0 + static_cast<int>(r.h);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, frame->w);
  y1 = std::min(y1, frame->h);
  ClipTo(x0, y0, x1, y1);
  const std::uint32_t a = ColorByte(c.a), inv = 256 - a;
  const std::uint32_t s = (ColorByte(c.r) * a + 127) / 255 << 16 | (ColorByte(c.g) * a + 127) / 255 << 8 |
                          (ColorByte(c.b) * a + 127) / 255;
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) +
                                                 static_cast<std::size_t>(y) * frame->pitch);
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t d = row[x];
      row[x] = s + ((((d & 0xff00ffu) * inv) >> 8) & 0xff00ffu) + ((((d & 0xff00u) * inv) >> 8) & 0xff00u);
    }
  }
}

TTF_Font* Renderer::Font(bool bold, int px) {
  int key = px * 2 + (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  if (ttfInit_) {
    std::string path = Resources::PathOf(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
    // Each face's file is read once; every size opens from those bytes.
    std::shared_ptr<const std::vector<char>>& face = faceFiles_[bold ? 1 : 0];
    if (face == nullptr) face = FaceFile(path);
    SDL_RWops* rw = face == nullptr || face->empty() ? nullptr : SDL_RWFromConstMem(face->data(), static_cast<int>(face->size()));
    font = rw != nullptr ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    // One line per missing face, not one per size.
    bool reported = false;
    for (auto& [k, f] : fonts_) reported = reported || (f == nullptr && (k & 1) == (key & 1));
    if (font == nullptr && !reported) Log::Warning("font missing: " + path + ": " + TTF_GetError());
  }
  fonts_[key] = font;
  return font;
}

const Renderer::CachedTexture* Renderer::TextTexture(std::string_view text, const TextStyle& style, int wrapWidth) {
  if (text.empty()) return nullptr;
  int px = PixelsOf(style.sizePx);
  int column = static_cast<int>(style.anchor) % 3;
  std::string key = std::to_string(px) + (style.bold ? "b" : "r") + std::to_string(column) +
                    (style.balance ? "e" : "") + ':' + std::to_string(wrapWidth) + ':' + std::string(text);
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture != nullptr ? &it->second : nullptr;
  }
  CachedTexture entry;
  entry.lastUsed = frame_;
  if (TTF_Font* font = Font(style.bold, px)) {
    TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    std::string owned(text);
    const auto render = [&](int wrap) {
      return TTF_RenderUTF8_Blended_Wrapped(font, owned.c_str(), SDL_Color{255, 255, 255, 255},
                                            static_cast<Uint32>(std::max(wrap, 0)));
    };
    SDL_Surface* s = nullptr;
    if (style.balance && wrapWidth > 0) {
      // The library breaks a little sooner than our count of its lines: a
      // few widths up from the even one, the first that keeps the box's
      // number of lines is used, else the box's own width.
      const int lines = CountLines(font, owned, wrapWidth);
      const int step = std::max(2, wrapWidth / 25);
      for (int w = BalancedWrap(font, owned, wrapWidth, lines), tries = 0; s == nullptr && w < wrapWidth && tries < 4;
           w += step, ++tries) {
        s = render(w);
        if (s != nullptr && s->h > lines * TTF_FontLineSkip(font)) {
          SDL_FreeSurface(s);
          s = nullptr;
        }
      }
    }
    if (s == nullptr) s = render(wrapWidth);
    if (s != nullptr) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba != nullptr) {
        entry.texture = Upload(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, false);
        entry.w = rgba->w;
        entry.h = rgba->h;
        if (software_) {
          entry.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
          for (int y = 0; y < rgba->h; ++y) {
            std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4, entry.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4);
          }
          entry.id = ++textIds_;
        }
        SDL_FreeSurface(rgba);
      }
    }
  }
  auto& slot = texts_[key] = entry;
  return slot.texture != nullptr ? &slot : nullptr;
}

TextSize Renderer::MeasureText(std::string_view text, const TextStyle& style, int wrapWidth) {
  const CachedTexture* t = TextTexture(text, style, wrapWidth);
  return t != nullptr ? TextSize{t->w, t->h} : TextSize{};
}

int Renderer::TextWrap(const TextStyle& style, const RectF& box) {
  return style.wrap ? std::max(1, static_cast<int>(std::floor(box.w))) : 0;
}

RectF Renderer::TextPlace(const CachedTexture& t, const TextStyle& style, const RectF& box) {
  int column = static_cast<int>(style.anchor) % 3, row = static_cast<int>(style.anchor) / 3;
  float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - t.w) * 0.5f : box.right() - t.w;
  float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - t.h) * 0.5f : box.bottom() - t.h;
  // Whole pixels keep glyphs crisp.
  return {std::round(x), std::round(y), float(t.w), float(t.h)};
}

void Renderer::DrawText(std::string_view text, const TextStyle& style, const RectF& box, Color c) {
  if (fingerprinting_) {
    Command& cmd = Record(Command::Kind::Text);
    cmd.text.assign(text);
    cmd.style = style;
    cmd.r = box;
    cmd.c = c;
    MixAll(15, style.sizePx, style.bold, style.anchor, style.wrap, style.balance, box, c, text.size());
    Mix(text.data(), text.size());
    // The same text where the last drawn frame had it lands where it did:
    // a still screen need not look its layout up again.
    const std::size_t at = commandCount_ - 1;
    int w = 0, h = 0;
    OutputSize(w, h);
    if (at < drawnCount_ && drawnValid_ && w == drawnW_ && h == drawnH_ && drawnCommands_[at].kind == Command::Kind::Text &&
        drawnCommands_[at].hash == hash_) {
      const Command& was = drawnCommands_[at];
      Finish(cmd, {}, {}, 0.0f);
      cmd.x0 = was.x0;
      cmd.y0 = was.y0;
      cmd.x1 = was.x1;
      cmd.y1 = was.y1;
      return;
    }
    // Where the laid-out text lands: the layout is made once and kept.
    const CachedTexture* t = c.a > 0.0f ? TextTexture(text, style, TextWrap(style, box)) : nullptr;
    return Finish(cmd, t != nullptr ? TextPlace(*t, style, box) : RectF{}, {}, 1.0f);
  }
  if (c.a <= 0.0f) return;
  const CachedTexture* t = TextTexture(text, style, TextWrap(style, box));
  if (t == nullptr) return;
  const RectF at = TextPlace(*t, style, box);
  // As cards are: the colour baked in makes the software renderer's blend a
  // plain one.
  if (t->rgba.empty() || !DrawBaked(2, t->id, t->rgba.data(), t->w, t->h, c, at)) Blit(t->texture, at, c);
}

void Renderer::ApplyClip() {
  if (clips_.empty() && redrawBox_ == nullptr) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  int x0 = INT_MIN / 2, y0 = INT_MIN / 2, x1 = INT_MAX / 2, y1 = INT_MAX / 2;
  ClipTo(x0, y0, x1, y1);
  // An empty clip would mean "no clip" to SDL; a zero-size rect off to the side draws nothing.
  SDL_Rect sr{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  if (sr.w == 0 || sr.h == 0) sr = {-10, -10, 1, 1};
  SDL_RenderSetClipRect(sdl_, &sr);
}

void Renderer::PushClip(const RectF& r) {
  if (fingerprinting_) {
    Command& cmd = Record(Command::Kind::PushClip);
    cmd.r = r;
    MixAll(16, r);
    Finish(cmd, {}, {}, 0.0f);
    recordClips_.push_back(recordClips_.empty() ? r : recordClips_.back().Intersect(r));
    return;
  }
  clips_.push_back(clips_.empty() ? r : clips_.back().Intersect(r));
  ApplyClip();
}

void Renderer::PopClip() {
  if (fingerprinting_) {
    Command& cmd = Record(Command::Kind::PopClip);
    MixAll(17, 0);
    Finish(cmd, {}, {}, 0.0f);
    if (!recordClips_.empty()) recordClips_.pop_back();
    return;
  }
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

bool Renderer::ReadPixels(PixelBuffer& out) const {
  int w = 0, h = 0;
  OutputSize(w, h);
  if (w <= 0 || h <= 0) return false;
  out = PixelBuffer(w, h);
  return SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
}

}  // namespace vx
