#include "tools/logogen/pack.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/logogen/colour.h"
#include "tools/logogen/fonts.h"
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

std::vector<RenderedBrand> RenderAll(const std::vector<Section>& sections, int jobs, std::vector<std::string>& errors) {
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
  for (int t = 0; t < jobs; ++t) renderers.push_back(std::make_unique<Renderer>());
  InParallel(out.size(), jobs, [&](int slot, size_t i) {
    Renderer* renderer = renderers[static_cast<size_t>(slot)].get();
    RenderedBrand& r = out[i];
    if (!renderer->ok()) {
      r.errors.push_back(renderer->error());
      return;
    }
    r.errors = CheckBrand(*r.brand, r.band, *renderer, &r.salience, &r.steps);
    std::vector<LogoSpec> variants = Resolve(*r.brand);
    r.fontSize = renderer->FitFontSize(variants);
    for (const LogoSpec& v : variants) r.sprites.push_back(renderer->Render(v, r.fontSize));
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

namespace {

// One sprite composited on the card at 150 px, as the rules judge it.
Surface PhoneTile(cairo_surface_t* sprite, bool grey = false) {
  PhoneView v = ViewAtPhoneSize(sprite);
  if (grey)
    for (size_t j = 0; j < v.lightness.size(); ++j) {
      const Rgb g = FromLab({v.lightness[j], 0, 0});
      v.red[j] = static_cast<float>(g.r), v.green[j] = static_cast<float>(g.g), v.blue[j] = static_cast<float>(g.b);
    }
  Surface tile(cairo_image_surface_create(CAIRO_FORMAT_RGB24, v.size, v.size));
  unsigned char* data = cairo_image_surface_get_data(tile.get());
  const int stride = cairo_image_surface_get_stride(tile.get());
  auto q = [](float f) { return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
  for (int py = 0; py < v.size; ++py)
    for (int px = 0; px < v.size; ++px) {
      const size_t j = static_cast<size_t>(py * v.size + px);
      const uint32_t rgb = q(v.red[j]) << 16 | q(v.green[j]) << 8 | q(v.blue[j]);
      std::memcpy(data + py * stride + px * 4, &rgb, 4);
    }
  cairo_surface_mark_dirty(tile.get());
  return tile;
}

std::string RangeText(Band band) {
  const BandRange r = RangeOf(band);
  char buf[96];
  if (r.max < 1e8) std::snprintf(buf, sizeof buf, "salience %.0f to %.0f", r.min, r.max);
  else std::snprintf(buf, sizeof buf, "salience %.0f or more", r.min);
  return buf;
}

}  // namespace

bool WriteContactSheet(const std::vector<RenderedBrand>& brands, const std::string& file, int jobs, std::string& error) {
  constexpr int kTile = kPhoneSize, kGap = 14, kName = 24, kNote = 50, kMargin = 20, kColumns = 2, kHeader = 40;
  constexpr double kLabelWidth = kTile + kGap - 6;  // a label ends before the next tile's
  constexpr int kRowW = 4 * (kTile + kGap) + 30;
  constexpr int kRowH = kName + kTile + kNote;
  // Sections one after the other, each under a header with its band; its
  // brands fill the columns row by row.
  struct Place {
    int x, y;
  };
  std::vector<Place> places(brands.size());
  std::vector<std::pair<int, size_t>> headers;  // y, first brand
  int y = kMargin;
  for (size_t i = 0; i < brands.size();) {
    headers.push_back({y, i});
    y += kHeader;
    size_t end = i;
    while (end < brands.size() && brands[end].group == brands[i].group && brands[end].section == brands[i].section) ++end;
    for (size_t k = i; k < end; ++k) {
      const int col = static_cast<int>((k - i) % kColumns), row = static_cast<int>((k - i) / kColumns);
      places[k] = {kMargin + col * kRowW, y + row * kRowH};
    }
    y += static_cast<int>((end - i + kColumns - 1) / kColumns) * kRowH + 10;
    i = end;
  }
  const int width = kMargin * 2 + kColumns * kRowW, height = y + kMargin;
  Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  Renderer renderer;
  if (!renderer.ok()) {
    error = renderer.error();
    cairo_destroy(cr);
    return false;
  }
  std::vector<std::vector<Surface>> tiles(brands.size());
  InParallel(brands.size(), std::max(1, std::min<int>(jobs, static_cast<int>(brands.size()))), [&](int, size_t i) {
    for (const Surface& s : brands[i].sprites) tiles[i].push_back(PhoneTile(s.get()));
  });
  for (const auto& [hy, first] : headers) {
    const RenderedBrand& b = brands[first];
    cairo_set_source_rgb(cr, 0.93, 0.94, 0.97);
    cairo_rectangle(cr, kMargin / 2.0, hy, width - kMargin, kHeader - 8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
    const char* meaning = b.band == Band::High ? "seen at a glance" : b.band == Band::Medium ? "needs a look" : "needs a careful comparison";
    renderer.Label(cr, "Group " + std::to_string(b.group) + ", section " + std::to_string(b.section) + "   band " + BandName(b.band) +
                           ": " + RangeText(b.band) + " (" + meaning + ")",
                   kMargin, hy + 22, 17, true);
  }
  for (size_t i = 0; i < brands.size(); ++i) {
    const RenderedBrand& b = brands[i];
    const double x0 = places[i].x, y0 = places[i].y;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    renderer.Label(cr, b.brand->name, x0, y0 + 17, 15, true, 2 * kLabelWidth - 10);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.45);
    renderer.Label(cr, DesignSignature(b.brand->genuine), x0 + 2 * (kTile + kGap), y0 + 17, 10, false, 2 * kLabelWidth - (b.errors.empty() ? 0 : 150));
    for (size_t k = 0; k < tiles[i].size(); ++k) {
      const double x = x0 + static_cast<double>(k) * (kTile + kGap), ty = y0 + kName;
      cairo_set_source_surface(cr, tiles[i][k].get(), x, ty);
      cairo_paint(cr);
      if (k == 0) {
        cairo_set_source_rgb(cr, 0.05, 0.45, 0.1);
        renderer.Label(cr, "genuine", x, ty + kTile + 14, 11, true, kLabelWidth);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.35);
        renderer.Label(cr, b.brand->genuine.family, x, ty + kTile + 28, 10, false, kLabelWidth);
        renderer.Label(cr, WeightName(b.brand->genuine.weight), x, ty + kTile + 42, 10, false, kLabelWidth);
        continue;
      }
      const Change& c = b.brand->lookalikes[k - 1];
      cairo_set_source_rgb(cr, 0.15, 0.2, 0.45);
      renderer.Label(cr, PropertyName(c.property), x, ty + kTile + 14, 11, true, kLabelWidth);
      cairo_set_source_rgb(cr, 0.25, 0.25, 0.3);
      renderer.Label(cr, Describe(*b.brand, c), x, ty + kTile + 28, 10, false, kLabelWidth);
      if (k - 1 < b.salience.size() && k - 1 < b.steps.size()) {
        // Spacing, placement and a last-band weight are judged by their step, every other kind by its salience.
        const bool spacing = JudgedByStep(c.property, b.band);
        const BandRange r = spacing ? StepRangeOf(c.property, b.band) : LookalikeRangeOf(b.band, b.brand->genuine, c, k - 1);
        const double sal = spacing ? b.steps[k - 1] : b.salience[k - 1];
        const bool in = sal >= r.min && sal < r.max;
        cairo_set_source_rgb(cr, in ? 0.3 : 0.8, in ? 0.3 : 0.1, in ? 0.35 : 0.1);
        char buf[64];
        if (spacing) std::snprintf(buf, sizeof buf, c.property == Property::Weight ? "step %.2f px (salience %.0f)" : "step %.1f px (salience %.0f)", sal, b.salience[k - 1]);
        else std::snprintf(buf, sizeof buf, "salience %.0f", sal);
        renderer.Label(cr, buf, x, ty + kTile + 42, 10, !in, kLabelWidth);
      }
    }
    if (!b.errors.empty()) {
      cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
      renderer.Label(cr, "RULES BROKEN: " + std::to_string(b.errors.size()), x0 + 4 * (kTile + kGap) - 150, y0 + 17, 12, true, 140);
    }
  }
  cairo_destroy(cr);
  if (cairo_surface_write_to_png(sheet.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
    error = file + ": cannot write the contact sheet";
    return false;
  }
  return true;
}

bool WriteBlindTry(const std::vector<RenderedBrand>& brands, const std::string& dir, unsigned seed, std::string& error) {
  std::error_code ec;
  fs::create_directories(fs::u8path(dir), ec);
  if (ec) {
    error = dir + ": cannot create the folder: " + ec.message();
    return false;
  }
  Renderer renderer;
  if (!renderer.ok()) {
    error = renderer.error();
    return false;
  }
  std::mt19937 random(seed);
  auto draw = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(random)); };
  struct Turn {
    std::vector<cairo_surface_t*> cards;
    size_t genuine = 0;
  };
  // A section's turns: 20 of its brands (each once while they last), the
  // genuine logo and its three look-alikes in a random order.
  auto sectionTurns = [&](int section) {
    std::vector<const RenderedBrand*> pool;
    for (const RenderedBrand& b : brands)
      if (b.section == section && b.sprites.size() == 4) pool.push_back(&b);
    std::shuffle(pool.begin(), pool.end(), random);
    std::vector<Turn> turns;
    for (size_t t = 0; t < 20 && !pool.empty(); ++t) {
      const RenderedBrand* b = pool[t % pool.size()];
      std::vector<size_t> order = {0, 1, 2, 3};
      std::shuffle(order.begin(), order.end(), random);
      Turn turn;
      for (size_t k = 0; k < 4; ++k) {
        turn.cards.push_back(b->sprites[order[k]].get());
        if (order[k] == 0) turn.genuine = k;
      }
      turns.push_back(std::move(turn));
    }
    return turns;
  };
  // The mixed exam's turns: a genuine logo and look-alike 1 or 2 of three
  // other logos of its group.
  auto examTurns = [&]() {
    std::vector<Turn> turns;
    for (size_t t = 0; t < 20; ++t) {
      const int group = static_cast<int>(draw(2));
      std::vector<const RenderedBrand*> pool;
      for (const RenderedBrand& b : brands)
        if (b.group == group && b.sprites.size() == 4) pool.push_back(&b);
      if (pool.size() < 4) break;
      std::shuffle(pool.begin(), pool.end(), random);
      std::vector<cairo_surface_t*> cards = {pool[0]->sprites[0].get()};
      for (size_t k = 1; k < 4; ++k) cards.push_back(pool[k]->sprites[1 + draw(2)].get());
      std::vector<size_t> order = {0, 1, 2, 3};
      std::shuffle(order.begin(), order.end(), random);
      Turn turn;
      for (size_t k = 0; k < 4; ++k) {
        turn.cards.push_back(cards[order[k]]);
        if (order[k] == 0) turn.genuine = k;
      }
      turns.push_back(std::move(turn));
    }
    return turns;
  };
  struct Set {
    std::string name;
    std::vector<Turn> turns;
    bool grey;
  };
  std::vector<Set> sets;
  sets.push_back({"first", sectionTurns(0), false});
  sets.push_back({"middle", sectionTurns(1), false});
  sets.push_back({"last", sectionTurns(2), false});
  sets.push_back({"last-grey", sectionTurns(2), true});
  sets.push_back({"mixed", examTurns(), false});
  std::ofstream key(fs::u8path(dir) / "key.txt", std::ios::trunc);
  constexpr int kTile = kPhoneSize, kGap = 12, kLeft = 70, kRowH = kTile + 34, kTop = 16;
  for (const Set& set : sets) {
    key << set.name << ":";
    for (size_t first = 0; first < set.turns.size(); first += 5) {
      const size_t end = std::min(set.turns.size(), first + 5);
      Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kLeft + 4 * (kTile + kGap) + 8,
                                               kTop + static_cast<int>(end - first) * kRowH + 8));
      cairo_t* cr = cairo_create(sheet.get());
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      for (size_t t = first; t < end; ++t) {
        const double y = kTop + static_cast<double>(t - first) * kRowH;
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
        renderer.Label(cr, "Turn " + std::to_string(t + 1), 8, y + kTile / 2.0, 14, true, kLeft - 12);
        for (size_t k = 0; k < 4; ++k) {
          const double x = kLeft + static_cast<double>(k) * (kTile + kGap);
          const Surface tile = PhoneTile(set.turns[t].cards[k], set.grey);
          cairo_set_source_surface(cr, tile.get(), x, y);
          cairo_paint(cr);
          cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
          renderer.Label(cr, std::string(1, static_cast<char>('A' + k)), x + kTile / 2.0 - 5, y + kTile + 20, 15, true);
        }
        key << " " << (t + 1) << static_cast<char>('A' + set.turns[t].genuine);
      }
      cairo_destroy(cr);
      const fs::path file = fs::u8path(dir) / fs::u8path(set.name + "-" + std::to_string(first / 5 + 1) + ".png");
      if (cairo_surface_write_to_png(sheet.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = file.string() + ": cannot write the sheet";
        return false;
      }
    }
    key << "\n";
  }
  if (!key) {
    error = dir + "/key.txt: cannot write the key";
    return false;
  }
  // Each group's genuine logos as the game's gallery shows them, the name
  // under each: what a player who studied the gallery has seen before the
  // mixed exam.
  std::map<int, std::vector<const RenderedBrand*>> groups;
  for (const RenderedBrand& b : brands)
    if (!b.sprites.empty()) groups[b.group].push_back(&b);
  constexpr int kColumns = 6, kNameH = 26, kSectionH = 30;
  for (const auto& [group, list] : groups) {
    std::vector<std::pair<int, std::vector<const RenderedBrand*>>> sections;
    for (const RenderedBrand* b : list) {
      if (sections.empty() || sections.back().first != b->section) sections.push_back({b->section, {}});
      sections.back().second.push_back(b);
    }
    int height = kTop;
    for (const auto& [section, members] : sections)
      height += kSectionH + static_cast<int>((members.size() + kColumns - 1) / kColumns) * (kTile + kNameH + kGap);
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2 * kGap + kColumns * (kTile + kGap), height + 8));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    double y = kTop;
    for (const auto& [section, members] : sections) {
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
      renderer.Label(cr, "Group " + std::to_string(group) + ", section " + std::to_string(section), kGap, y + 20, 15, true);
      y += kSectionH;
      for (size_t i = 0; i < members.size(); ++i) {
        const double x = kGap + static_cast<double>(i % kColumns) * (kTile + kGap);
        const double ty = y + static_cast<double>(i / kColumns) * (kTile + kNameH + kGap);
        const Surface tile = PhoneTile(members[i]->sprites[0].get());
        cairo_set_source_surface(cr, tile.get(), x, ty);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
        renderer.Label(cr, members[i]->brand->name, x + 4, ty + kTile + 18, 14, false, kTile - 8);
      }
      y += static_cast<double>((members.size() + kColumns - 1) / kColumns) * (kTile + kNameH + kGap);
    }
    cairo_destroy(cr);
    const fs::path file = fs::u8path(dir) / ("gallery-" + std::to_string(group) + ".png");
    if (cairo_surface_write_to_png(sheet.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
      error = file.string() + ": cannot write the gallery sheet";
      return false;
    }
  }
  return true;
}

bool WriteChanges(const std::vector<RenderedBrand>& brands, const std::string& outDir, std::string& error) {
  nlohmann::json list = nlohmann::json::array();
  for (const RenderedBrand& r : brands)
    for (size_t k = 0; k < r.brand->lookalikes.size(); ++k) {
      const Change& c = r.brand->lookalikes[k];
      const ChangeText t = DescribeValues(*r.brand, c);
      nlohmann::json e;
      e["group"] = r.group;
      e["section"] = r.section;
      e["sprite"] = SpriteName(r.index, r.brand->name, static_cast<int>(k + 1));
      e["logo"] = r.brand->name;
      e["kind"] = PropertyName(c.property);
      e["before"] = t.before;
      e["after"] = t.after;
      e["detail"] = t.detail;
      // Rounded, so that the file is the same on every machine.
      e["salience"] = k < r.salience.size() ? std::round(r.salience[k] * 10) / 10 : 0.0;
      list.push_back(std::move(e));
    }
  nlohmann::json doc;
  doc["lookalikes"] = std::move(list);
  const fs::path file = fs::u8path(outDir) / fs::u8path(kChangesFile);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << doc.dump(1) << "\n";
  if (!out) {
    error = file.string() + ": cannot write the change list";
    return false;
  }
  return true;
}

void PrintReport(const std::vector<RenderedBrand>& brands, std::FILE* out) {
  std::map<Property, int> kinds;
  std::map<Band, std::pair<double, double>> ranges;
  std::map<Property, std::map<Band, std::pair<double, double>>> steps;
  int total = 0;
  for (const RenderedBrand& r : brands)
    for (size_t k = 0; k < r.brand->lookalikes.size(); ++k) {
      const Change& c = r.brand->lookalikes[k];
      const double s = k < r.salience.size() ? r.salience[k] : 0;
      const double step = k < r.steps.size() ? r.steps[k] : 0;
      std::fprintf(out, "g%d s%d\t%s\t%s\t%zu\t%s\t%s\t%.1f", r.group, r.section, BandName(r.band), r.brand->name.c_str(), k + 1,
                   PropertyName(c.property), Describe(*r.brand, c).c_str(), s);
      if (JudgedByStep(c.property, r.band) || c.property == Property::Weight) std::fprintf(out, "\tstep %.2f px", step);
      std::fputc('\n', out);
      ++kinds[c.property];
      ++total;
      // Kinds judged by their step keep their figures out of the band's range.
      auto& into = JudgedByStep(c.property, r.band) ? steps[c.property] : ranges;
      const double value = JudgedByStep(c.property, r.band) ? step : s;
      auto [it, fresh] = into.insert({r.band, {value, value}});
      if (!fresh) it->second = {std::min(it->second.first, value), std::max(it->second.second, value)};
    }
  for (int p = 0; p < kPropertyCount; ++p) {
    const Property prop = static_cast<Property>(p);
    std::fprintf(out, "kind %-12s %3d  %4.1f%%\n", PropertyName(prop), kinds[prop], total ? 100.0 * kinds[prop] / total : 0);
  }
  for (const auto& [band, range] : ranges)
    std::fprintf(out, "band %-7s salience %.1f to %.1f\n", BandName(band), range.first, range.second);
  for (const auto& [property, bands] : steps)
    for (const auto& [band, range] : bands)
      std::fprintf(out, "band %-7s %s step %.2f to %.2f px\n", BandName(band), PropertyName(property), range.first, range.second);
}

bool WriteDepfile(const std::string& file, const std::string& target, const std::vector<std::string>& sources, std::string& error) {
  auto escaped = [](const std::string& path) {
    std::string out;
    for (char c : path) {
      if (c == ' ' || c == '#' || c == '\\') out.push_back('\\');
      if (c == '$') out.push_back('$');
      out.push_back(c);
    }
    return out;
  };
  std::ofstream out(file, std::ios::trunc);
  out << escaped(target) << ":";
  for (const std::string& s : sources) out << " \\\n  " << escaped(s);
  out << "\n";
  if (!out) {
    error = file + ": cannot write the dependency file";
    return false;
  }
  return true;
}

}  // namespace logogen
