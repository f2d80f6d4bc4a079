#pragma once
// One group's entry in the logo catalogue's index: how many sections the
// group has and how many logos each section holds.
#include <cstdint>
#include <vector>

namespace vexmark {

struct GrupoExamen {
  std::int32_t totalSecciones = 0;
  // Logos per section, one entry per section.
  std::vector<std::int32_t> totalLogosSeccion;

  bool operator==(const GrupoExamen&) const = default;
};

}  // namespace vexmark
