#pragma once
// The one renderer: draws sprites, cards, shadows, gradients and text on an
// SDL_Renderer, whether it is the window's accelerated renderer or a software
// renderer over a surface (tests, headless screenshots). Everything it draws
// goes through SDL_Renderer calls the software renderer supports, with the
// dissolve and the shapes computed on the CPU, so both give the same picture.
//
// Textures belong to the SDL_Renderer they were made for, so each Renderer
// keeps its own caches; entries unused for a few seconds of frames are freed.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/media/color.h"
#include "engine/media/material.h"
#include "engine/media/sprite.h"
#include "engine/render/internal/pixels.h"
#include "engine/render/rect.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace vx {

struct TextStyle {
  float sizePx = 28.0f;  // em size in pixels
  bool bold = false;
  TextAnchor anchor = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at the box's width (newlines always break)
  // A wrapped text is broken into lines as even as the box allows (the same
  // number of lines, the narrowest width that keeps it), so no word is left
  // alone on a last line.
  bool balance = false;
};

struct TextSize {
  int w = 0, h = 0;
};

// A turn about a point in window pixels, in degrees counter-clockwise as the
// eye sees it (the sense of object rotations). The default is upright, and
// upright drawing takes the same SDL calls as if there were no turn at all.
struct Turn {
  float degrees = 0.0f;
  float pivotX = 0.0f, pivotY = 0.0f;
  bool Upright() const { return degrees == 0.0f; }
};

class Renderer {
public:
  // `sdl` is not owned and must outlive this renderer. A software renderer
  // over a surface may name it as `target` (not owned either): in the
  // window's format (RGB888) pictures are then made in it and some are
  // blended straight into it, as into a window's own surface.
  explicit Renderer(SDL_Renderer* sdl, SDL_Surface* target = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }
  void OutputSize(int& w, int& h) const;

  void BeginFrame(Color clear);
  // Frees cache entries not used for a while; call once a frame.
  void EndFrame();

  // A frame can first be walked with the fingerprint on: every drawing call
  // then only adds its arguments to a hash and draws nothing. A frame whose
  // hash equals the last drawn frame's would draw the very picture the
  // window already shows, so it need not be drawn or presented at all.
  void BeginFingerprint(Color clear);
  // Ends the walk: true when the frame must be drawn (its hash differs from
  // the last drawn frame's, the output size changed, or Invalidate was
  // called since), and then that hash counts as drawn.
  bool EndFingerprint();
  // The window lost its picture (uncovered, resized): the next frame draws.
  void Invalidate() { drawnValid_ = false; }
  // Draws the frame the walk just recorded, once EndFingerprint said it must
  // be drawn. Where the frame's pixels stay from one frame to the next (the
  // CPU draws into the window's own surface), only the boxes whose calls
  // changed are drawn again, every call clipped to them; elsewhere, or when
  // most of the window changed, the whole frame.
  void DrawRecorded(Color clear);
  // Whether the last frame drawn was drawn in part, and then the window
  // rectangles it changed (only those need presenting). Each frame's answer
  // is given once.
  bool TakeChangedRects(std::vector<SDL_Rect>& out);
  // Off, every recorded frame is drawn whole (to compare the two ways).
  void SetPartialRedraw(bool on) { partialAllowed_ = on; }

  // Rectangles are given upright; `turn` then turns the drawn picture.
  void FillRect(const RectF& r, Color c, const Turn& turn = {});
  void FillVerticalGradient(const RectF& r, Color top, Color bottom, const Turn& turn = {});
  // A card: rounded rectangle (radius in pixels; 0 = square corners),
  // optionally through a material (the dissolve works on cards too).
  void DrawShape(const RectF& r, float radius, Color c, const Material* material = nullptr, const Turn& turn = {});
  // The soft shadow of a card at `r`, spreading `blur` pixels outside it.
  void DrawShadow(const RectF& r, float radius, float blur, Color c, const Turn& turn = {});
  // The sprite stretched over `dst`, tinted by `c`. An empty sprite draws nothing.
  void DrawSprite(const Sprite& sprite, const RectF& dst, Color c, const Material* material = nullptr,
                  const Turn& turn = {});
  // Text in `box`, placed by the style's anchor; drawn in `c` (always upright).
  void DrawText(std::string_view text, const TextStyle& style, const RectF& box, Color c);
  // Size of the text as DrawText lays it out; wrapWidth 0 = no wrapping.
  TextSize MeasureText(std::string_view text, const TextStyle& style, int wrapWidth);

  // Restricts drawing to `r` intersected with the current clip.
  void PushClip(const RectF& r);
  void PopClip();

  // Reads the pixels drawn so far (RGBA), for screenshots and tests.
  bool ReadPixels(PixelBuffer& out) const;

private:
  // One drawing call of a walk with the fingerprint on, kept to be drawn
  // afterwards: its arguments, the hash of them and of the clip it is drawn
  // in, and the window pixels it may touch.
  struct Command {
    enum class Kind : std::uint8_t { Fill, Gradient, Shape, Shadow, Sprite, Text, PushClip, PopClip };
    Kind kind = Kind::Fill;
    RectF r;
    Color c, c2;
    float radius = 0.0f, blur = 0.0f;
    Turn turn;
    const Sprite* sprite = nullptr;  // valid only until the frame is drawn
    const Material* material = nullptr;
    TextStyle style;
    std::string text;
    int turnUse = 0;  // which of the frame's turns of this sprite at this size
    std::uint64_t hash = 0;
    // [x0, x1) x [y0, y1) in window pixels; empty for the clips.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Its pixels may shift when clipped (SDL scales the clipped part anew),
    // so it is drawn only whole.
    bool wholeOnly = false;
    bool operator==(const Command& o) const {
      return hash == o.hash && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
  };
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Box Intersect(const Box& o) const {
      return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
  };
  // Starts recording a call: its kind, and the hash seeded by the clip.
  Command& Record(Command::Kind kind);
  // Ends it: the pixels of `area` (turned by `turn`, widened by `margin`) in the clip.
  void Finish(Command& cmd, const RectF& area, const Turn& turn, float margin);
  void Execute(const Command& cmd);
  // The boxes of this frame that must be drawn again, from the calls that
  // are not in the last drawn frame in the same order and those that are
  // gone from it; false when the whole frame must be drawn.
  bool FindChanged(std::vector<Box>& out) const;
  // Narrows [x0, x1) x [y0, y1) to the clip every pixel write keeps to: the
  // call's own clip, within the box being drawn again.
  void ClipTo(int& x0, int& y0, int& x1, int& y1) const;
  std::vector<Command> commands_;  // this walk's; [0, commandCount_) in use
  std::size_t commandCount_ = 0;
  std::vector<Command> drawnCommands_;
  std::size_t drawnCount_ = 0;
  std::vector<RectF> recordClips_;
  std::map<std::tuple<std::uint64_t, int, int>, int> recordUses_;
  std::vector<Box> changed_;
  // For each drawn call, the pixels it surely paints opaque (empty when it
  // may not paint any so): calls below it need not be drawn there.
  void FindCovers();
  std::vector<Box> covers_;
  // Takes from `parts` what the calls after call `i` paint over (`pieces`
  // is scratch); gives up past 16 pieces, drawing a little more than needed.
  void LeaveCovered(std::size_t i, std::vector<Box>& parts, std::vector<Box>& pieces) const;
  std::uint64_t frameHash_ = 0;
  bool partialPlanned_ = false;  // the frame recorded last is drawn in part
  bool partialDrawn_ = false;
  bool partialAllowed_ = true;
  int drawnW_ = 0, drawnH_ = 0;
  Color recordClear_, drawnClear_;  // under the walk's calls, and under the drawn frame's
  const void* drawnPixels_ = nullptr;  // the surface the drawn frame lies in
  const Box* redrawBox_ = nullptr;     // while a call is drawn again within a box
  int replayTurnUse_ = -1;

  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t lastUsed = 0;
    // Texts: the white picture (RGBA, w * 4 a row), baked in its colour for
    // the software renderer, and the key of that baked copy.
    std::vector<std::uint8_t> rgba;
    std::uint64_t id = 0;
  };
  // A picture blended straight into the frame by the CPU, premultiplied:
  // per row the span of pixels that are not clear, and in it the run of
  // opaque ones, which is copied.
  struct DirectPicture {
    struct Row {
      int first = 0, last = 0;            // [first, last): not clear
      int opaqueFrom = 0, opaqueTo = 0;   // [from, to): opaque
    };
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;  // ARGB, premultiplied
    std::vector<Row> rows;
    void FindRows();
  };
  struct DissolveEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int step = -1;  // the progress step the texture shows
    Color tint;
    std::uint64_t lastUsed = 0;
    PixelBuffer scratch;
  };
  // A picture tinted and premultiplied by `alpha` (a byte), as a dissolve
  // blends it straight into the frame; made again only with the tint or the
  // alpha, whatever the material and its progress.
  struct Premultiplied {
    DirectPicture picture;
    Color tint;
    int alpha = -1;
    // Holds the picture of that size in `c`.
    static bool Valid(const Premultiplied& p, int w, int h, Color c) {
      return p.alpha == ColorByte(c.a) && p.picture.w == w && p.picture.h == h && p.tint == c.WithAlpha(1.0f);
    }
  };
  // A picture (sprite id or shape key) through one material.
  using DissolveKey = std::tuple<std::uint64_t, const Material*, unsigned>;
  struct LevelsEntry {
    std::unique_ptr<DissolveLevels> levels;
    std::uint64_t lastUsed = 0;
  };
  // A noise pattern (seed, scale) at a picture size (w, h).
  using LevelsKey = std::tuple<unsigned, float, int, int>;
  struct ShapeEntry {
    PixelBuffer pixels;
    CachedTexture tex;
    std::vector<std::uint32_t> argb;  // the same pixels as ARGB, for a dissolve; made when first needed
    Premultiplied premultiplied;
  };

  SDL_Texture* SpriteTexture(const Sprite& sprite);
  // The sprite already scaled to w x h pixels, as the software renderer
  // would scale it while drawing; drawn 1:1 it skips that work each frame.
  struct ScaledEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t lastUsed = 0;
    std::vector<std::uint32_t> argb;  // the scaled pixels, for turning and dissolving them
    // The box of the pixels that are not clear (x1 <= x0 when none): a logo
    // is mostly clear, and only this box is turned. Found on the first turn,
    // not when the copy is made: a card dissolving in never turns, and its
    // first frame has its pictures to scale already.
    int inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;
    bool inkFound = false;
    Premultiplied premultiplied;
  };
  ScaledEntry* ScaledSprite(const Sprite& sprite, int w, int h);
  static void FindInk(ScaledEntry& entry);
  // Scaled copies come and go by the screenful (a turn's four cards): the
  // storage of copies no longer drawn, and spares made in frames that drew
  // nothing, wait here by size, so a new screen's first frame neither
  // allocates nor touches fresh pages.
  bool MakeSpare();  // true when it made one
  void Retire(ScaledEntry&& entry);
  // A frame that draws nothing prepares what the sprites of its walk will
  // need once they show or dissolve (their scaled copies, premultiplied
  // pictures and noise levels), so the first frame that shows them or
  // dissolves them builds nothing.
  void PrepareUpcoming();
  struct Upcoming {
    const Sprite* sprite;  // valid only while the frame's walk lasts
    int w, h;
    Color c;
    bool dissolve;
    unsigned seed;
    float scale;
  };
  std::vector<Upcoming> upcoming_;  // met in this frame's walk
  // Whether any of `r` lies inside the window and the clip.
  bool InView(const RectF& r) const;
  // A white picture (a card, a shadow) with `c` baked in, for the software
  // renderer: a plain blend of it costs a third of a tinted one. Baked again
  // only when the colour changes.
  struct TintedEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t lastUsed = 0;
    std::uint32_t tint = 0;
  };
  SDL_Texture* Tinted(int kind, std::uint64_t key, const std::uint8_t* rgba, int w, int h, Color c);
  struct DirectEntry {
    DirectPicture picture;
    std::uint32_t tint = 0;
    std::uint64_t lastUsed = 0;
  };
  // A sprite's picture as last turned: kept while the turn moves less than
  // a degree; the part drawn lies at the offset from the sprite's corner.
  // Where the frame can be written directly, the picture is blended straight
  // into it; elsewhere it is a texture.
  struct TurnedEntry {
    CachedTexture texture;
    DirectPicture direct;
    std::uint64_t lastUsed = 0;
    int partW = 0, partH = 0;  // 0: nothing turned yet
    float degrees = 0.0f;
    std::uint32_t tint = 0;
    float offsetX = 0.0f, offsetY = 0.0f;
  };
  // The surface the software renderer draws into when its pixels can be
  // written directly (RGB888, no lock), else null.
  SDL_Surface* DirectTarget() const;
  // Blends `picture` with its top-left corner at (x0, y0), inside the clip.
  void BlendDirect(const DirectPicture& picture, int x0, int y0, SDL_Surface* frame);
  // A dissolving picture (ARGB, w a row) at its own size, dissolved in the
  // same pass that blends it straight into the frame; a sprite drawn smaller
  // comes from its scaled copy, so it is dissolved at the drawn size.
  void DrawDissolvedDirect(const std::uint32_t* argb, Premultiplied& pre, int w, int h, const Material& m, int step,
                           Color c, int x0, int y0, SDL_Surface* frame);
  static void Premultiply(const std::uint32_t* argb, int w, int h, Color c, Premultiplied& pre);
  DissolveLevels& Levels(unsigned seed, float scale, int w, int h);
  // A see-through upright fill straight into the frame (the dim layer under
  // a card): a plain premultiplied blend, no per-pixel division.
  void BlendFill(const RectF& r, Color c, SDL_Surface* frame);
  void DrawTurned(const TurnedEntry& entry, int x0, int y0, SDL_Surface* frame);
  // A white picture (RGBA, w * 4 a row) in colour `c` over `at`: blended
  // straight into the frame where it can be (scaled first, as SDL would
  // scale it, when `at` is not its own size), else through a baked texture.
  // False when neither can be made.
  bool DrawBaked(int kind, std::uint64_t key, const std::uint8_t* rgba, int w, int h, Color c, const RectF& at);
  // The scaled sprite turned and tinted on the CPU and drawn upright: the
  // software renderer's own turn makes three passes over the picture and
  // modulates the last, several times the cost of this one.
  void BlitTurned(const ScaledEntry& scaled, std::uint64_t key, const RectF& dst, Color c, const Turn& turn);
  ShapeEntry& Shape(int w, int h, float radius);
  // The dissolved form of a picture, tinted by `tint`'s colour (not its alpha).
  // `step` is the material's progress step, strictly between nothing and all.
  SDL_Texture* Dissolved(std::uint64_t sourceKey, const Material& m, int step, const std::uint8_t* pixels, int w,
                         int h, int pitch, Color tint);
  void Blit(SDL_Texture* tex, const RectF& dst, Color c, const Turn& turn = {});
  TTF_Font* Font(bool bold, int px);
  const CachedTexture* TextTexture(std::string_view text, const TextStyle& style, int wrapWidth);
  static int TextWrap(const TextStyle& style, const RectF& box);
  // Where DrawText puts the laid-out text `t` in `box`.
  static RectF TextPlace(const CachedTexture& t, const TextStyle& style, const RectF& box);
  SDL_Texture* Upload(const std::uint8_t* rgba, int w, int h, int pitch, bool streaming);
  void ApplyClip();
  // A recorded clip call updates the clip stack (true); any other is left.
  bool KeepClip(const Command& c);
  void Mix(const void* bytes, std::size_t size);
  template <class... T>
  void MixAll(int call, const T&... values) {
    ++callsSeen_;
    Mix(&call, sizeof call);
    (Mix(&values, sizeof values), ...);
  }
  void MixMaterial(const Material* m);
  void NoteCover(const RectF& r, Color top, Color bottom, const Turn& turn);

  SDL_Renderer* sdl_;
  SDL_Surface* target_ = nullptr;
  bool fingerprinting_ = false;
  std::uint64_t hash_ = 0;
  std::uint64_t drawnHash_ = 0;
  bool drawnValid_ = false;
  int callsSeen_ = 0;
  // The last fingerprint's first call paints over the whole clear.
  bool clearHidden_ = false;
  bool software_ = false;  // pictures are drawn pixel by pixel on the CPU
  // The format an opaque picture copies to the target in unchanged: the
  // window's own when the CPU draws into it.
  std::uint32_t opaqueFormat_ = 0;
  bool ttfInit_ = false;
  std::uint64_t frame_ = 0;
  std::unordered_map<std::uint64_t, CachedTexture> sprites_;
  std::unordered_map<std::string, CachedTexture> texts_;
  std::uint64_t textIds_ = 0;
  std::unordered_map<std::uint64_t, ShapeEntry> shapes_;
  std::unordered_map<std::uint64_t, ShapeEntry> shadows_;
  // Upright gradients (size and both colours) and pre-scaled sprites (id
  // and size): whole-window pictures the CPU would otherwise redo each frame.
  std::map<std::tuple<int, int, std::uint32_t, std::uint32_t>, CachedTexture> gradients_;
  std::map<std::tuple<std::uint64_t, int, int>, ScaledEntry> scaledSprites_;
  std::map<std::pair<int, int>, std::vector<ScaledEntry>> spares_;
  std::vector<std::uint32_t> stretchScratch_;
  std::map<std::tuple<std::uint64_t, int, int, int>, TurnedEntry> turned_;
  std::map<std::tuple<std::uint64_t, int, int>, int> turnedUses_;  // this frame's
  std::vector<std::uint32_t> turnScratch_;
  std::map<std::pair<int, std::uint64_t>, TintedEntry> tinted_;
  std::map<std::pair<int, std::uint64_t>, DirectEntry> directs_;
  std::map<DissolveKey, DissolveEntry> dissolves_;
  std::map<LevelsKey, LevelsEntry> levels_;
  std::unordered_map<int, TTF_Font*> fonts_;
  // Regular, bold: the bytes the fonts are opened from (the process's, see FaceFile).
  std::shared_ptr<const std::vector<char>> faceFiles_[2];
  std::vector<RectF> clips_;
};

}  // namespace vx
