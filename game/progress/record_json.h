#pragma once
// The progress record as JSON, in the form support and the save-file samples use:
// {"controlGrupos": [{"secciones": [[false, ...], null], "totalSecciones": 3,
//   "totalLogos": [...], "aciertoSeccion": [...], "totalDesbloqueos": 0}],
//  "totalGrupos": 2, "version": 1}
// with null for an absent array. Nothing is recomputed either way.

#include <string>

#include <nlohmann/json.hpp>

#include "game/progress/nivel_control.h"

namespace vexmark {

nlohmann::json RecordToJson(const NivelControl& record);

// The record's JSON laid out as the samples are: one member per line, each array
// of values on one line. Ends with a newline.
std::string FormatRecordJson(const NivelControl& record);

// Every member must be present with the right type; integers must fit 32 bits.
// On failure returns false and `error` names the member.
bool RecordFromJson(const nlohmann::json& json, NivelControl& out, std::string& error);

}  // namespace vexmark
