#include "tools/logogen/pack.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tools/logogen/rules.h"
#include "tools/logogen/visibility.h"

namespace logogen {
namespace fs = std::filesystem;

std::string SectionFolder(int group, int section) {
  return std::string(kRutaGrupo) + std::to_string(group) + "/" + kRutaSeccion + std::to_string(section);
}

std::string SpriteName(int indexInSection, const std::string& displayName, int variant) {
  return std::string(1, static_cast<char>('a' + indexInSection)) + displayName + static_cast<char>('0' + variant);
}

namespace {

// Runs work(slot, i) for i in [0, count) on `jobs` threads, the caller's
// included; slot numbers the thread (0 .. jobs - 1).
template <typename Work>
void InParallel(size_t count, int jobs, const Work& work) {
  std::atomic<size_t> next{0};
  auto loop = [&](int slot) {
    for (size_t i = next++; i < count; i = next++) work(slot, i);
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < jobs; ++t) threads.emplace_back(loop, t);
  loop(0);
  for (std::thread& t : threads) t.join();
}

}  // namespace

std::vector<RenderedBrand> RenderAll(const std::vector<Section>& sections, const Fonts& fonts, int jobs,
                                     std::vector<std::string>& errors) {
  std::vector<RenderedBrand> out;
  for (const Section& s : sections)
    for (size_t i = 0; i < s.brands.size(); ++i) {
      RenderedBrand r;
      r.brand = &s.brands[i];
      r.band = s.band;
      r.group = s.group;
      r.section = s.section;
      r.index = static_cast<int>(i);
      out.push_back(std::move(r));
    }

  jobs = std::max(1, std::min<int>(jobs, static_cast<int>(out.size())));
  std::vector<std::unique_ptr<Renderer>> renderers;
  for (int t = 0; t < jobs; ++t) renderers.push_back(std::make_unique<Renderer>(fonts));
  InParallel(out.size(), jobs, [&](int slot, size_t i) {
    Renderer* renderer = renderers[static_cast<size_t>(slot)].get();
      RenderedBrand& r = out[i];
      if (!renderer->ok()) {
        r.errors.push_back(renderer->error());
        return;
      }
      r.errors = CheckBrand(*r.brand, r.band, *renderer);
      std::vector<LogoSpec> variants = Resolve(*r.brand);
      r.fontSize = renderer->FitFontSize(variants);
      for (const LogoSpec& v : variants) r.sprites.push_back(renderer->Render(v, r.fontSize));
      PhoneView genuine = ViewAtPhoneSize(r.sprites[0].get());
      for (size_t k = 1; k < r.sprites.size() && k <= r.brand->lookalikes.size(); ++k) {
        Property p = r.brand->lookalikes[k - 1].property;
        Visibility vis = CheckVisible(p, genuine, ViewAtPhoneSize(r.sprites[k].get()));
        if (!vis.visible)
          r.errors.push_back(r.brand->sourceFile + ": " + r.brand->name + ": look-alike " + std::to_string(k) + " (" +
                             PropertyName(p) + ") is not visible at 150 px: " + vis.measure);
      }
  });
  for (const RenderedBrand& r : out) errors.insert(errors.end(), r.errors.begin(), r.errors.end());
  return out;
}

bool WriteSprites(const std::vector<Section>& sections, const std::vector<RenderedBrand>& brands, const std::string& outDir,
                  int jobs, std::vector<std::string>& errors) {
  // Stale sprites of renamed or removed brands would break the order of a folder.
  for (const Section& s : sections) {
    fs::path folder = fs::u8path(outDir) / fs::u8path(SectionFolder(s.group, s.section));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
      errors.push_back(folder.string() + ": cannot create the folder: " + ec.message());
      return false;
    }
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.path().extension() == ".png") fs::remove(e.path(), ec);
  }
  std::vector<std::vector<std::string>> failures(brands.size());
  jobs = std::max(1, std::min<int>(jobs, static_cast<int>(brands.size())));
  InParallel(brands.size(), jobs, [&](int, size_t i) {
    const RenderedBrand& r = brands[i];
    for (size_t k = 0; k < r.sprites.size(); ++k) {
      fs::path file = fs::u8path(outDir) / fs::u8path(SectionFolder(r.group, r.section)) /
                      fs::u8path(SpriteName(r.index, r.brand->name, static_cast<int>(k)) + ".png");
      if (cairo_surface_write_to_png(r.sprites[k].get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        failures[i].push_back(file.string() + ": cannot write the sprite");
    }
  });
  for (const auto& f : failures) errors.insert(errors.end(), f.begin(), f.end());
  return std::all_of(failures.begin(), failures.end(), [](const auto& f) { return f.empty(); });
}

bool WriteContactSheet(const std::vector<RenderedBrand>& brands, const std::string& file, const Fonts& fonts, int jobs,
                       std::string& error) {
  constexpr int kTile = kPhoneSize, kGap = 14, kName = 24, kNote = 30, kMargin = 20, kColumns = 2;
  constexpr int kRowW = 4 * (kTile + kGap) + 30;
  constexpr int kRowH = kName + kTile + kNote;
  const int rows = static_cast<int>((brands.size() + kColumns - 1) / kColumns);
  const int width = kMargin * 2 + kColumns * kRowW, height = kMargin * 2 + rows * kRowH;
  Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  Renderer renderer(fonts);
  if (!renderer.ok()) {
    error = renderer.error();
    cairo_destroy(cr);
    return false;
  }
  // The sheet shows what the visibility rules judge: each sprite at 150 px on the card.
  std::vector<std::vector<PhoneView>> views(brands.size());
  InParallel(brands.size(), std::max(1, std::min<int>(jobs, static_cast<int>(brands.size()))), [&](int, size_t i) {
    for (const Surface& s : brands[i].sprites) views[i].push_back(ViewAtPhoneSize(s.get()));
  });
  for (size_t i = 0; i < brands.size(); ++i) {
    const RenderedBrand& b = brands[i];
    // Down each column in pack order, so a section reads top to bottom.
    const int col = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
    const double x0 = kMargin + col * kRowW, y0 = kMargin + row * kRowH;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    std::string title = b.brand->name + "   (group " + std::to_string(b.group) + ", section " + std::to_string(b.section) + ", " +
                        BandName(b.band) + ")";
    renderer.Label(cr, title, x0, y0 + 17, 15, true);
    for (size_t k = 0; k < b.sprites.size(); ++k) {
      const double x = x0 + static_cast<double>(k) * (kTile + kGap), y = y0 + kName;
      const PhoneView& v = views[i][k];
      Surface tile(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTile, kTile));
      unsigned char* data = cairo_image_surface_get_data(tile.get());
      const int stride = cairo_image_surface_get_stride(tile.get());
      for (int py = 0; py < kTile; ++py)
        for (int px = 0; px < kTile; ++px) {
          size_t j = static_cast<size_t>(py * kTile + px);
          auto q = [](float f) { return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
          uint32_t rgb = q(v.red[j]) << 16 | q(v.green[j]) << 8 | q(v.blue[j]);
          std::memcpy(data + py * stride + px * 4, &rgb, 4);
        }
      cairo_surface_mark_dirty(tile.get());
      cairo_set_source_surface(cr, tile.get(), x, y);
      cairo_paint(cr);
      cairo_set_source_rgb(cr, k == 0 ? 0.05 : 0.25, k == 0 ? 0.45 : 0.25, k == 0 ? 0.1 : 0.3);
      std::string note = k == 0 ? "genuine" : Describe(*b.brand, b.brand->lookalikes[k - 1]);
      renderer.Label(cr, note, x, y + kTile + 14, 11, k == 0);
    }
    if (!b.errors.empty()) {
      cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
      renderer.Label(cr, "RULES BROKEN: " + std::to_string(b.errors.size()), x0 + 4 * (kTile + kGap) - 150, y0 + 17, 12, true);
    }
  }
  cairo_destroy(cr);
  if (cairo_surface_write_to_png(sheet.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
    error = file + ": cannot write the contact sheet";
    return false;
  }
  return true;
}

}  // namespace logogen
