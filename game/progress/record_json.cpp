/*
 * Converts the progress record to a JSON value, to laid-out text, and back from a JSON value. Both
 * outputs share the helpers that turn an absent array into null, and the reader turns null back
 * into an absent array, so absent and empty stay distinct. Reading goes through JsonReader, whose
 * checks pass a path such as record.controlGrupos[0] down with the value; the first one that fails
 * stores its message and returns false, and that false travels straight up to the caller.
 */
#include "game/progress/record_json.h"

#include <cstdint>
#include <limits>

namespace vexmark {

namespace {

using nlohmann::json;

template <class T>
json ArrayOrNull(const std::optional<std::vector<T>>& array) {
  if (!array) return nullptr;
  json out = json::array();
  // The cast gives a plain value even where the element is a proxy, as in a vector of bool.
  for (const auto& v : *array) out.push_back(static_cast<T>(v));
  return out;
}

// An absent section becomes null in its own place, so a section {false, true} followed by an
// absent one gives [[false,true],null].
json FlagsToJson(const Grupos& grupo) {
  if (!grupo.secciones) return nullptr;
  json out = json::array();
  for (const auto& section : *grupo.secciones) {
    if (!section) {
      out.push_back(nullptr);
      continue;
    }
    json flags = json::array();
    for (bool f : *section) flags.push_back(f);
    out.push_back(std::move(flags));
  }
  return out;
}

class JsonReader {
 public:
  explicit JsonReader(std::string& error) : error_(error) {}

  // On success `out` points into `object`, so it is valid only while that JSON lives; on failure
  // it is not set, and callers must not read it.
  bool Member(const json& object, const char* name, const json*& out, const std::string& where) {
    if (!object.is_object()) return Fail(where + " is not an object");
    auto it = object.find(name);
    if (it == object.end()) return Fail(where + "." + name + " is missing");
    out = &*it;
    return true;
  }

  bool Int32(const json& value, std::int32_t& out, const std::string& where) {
    if (!value.is_number_integer()) return Fail(where + " is not an integer");
    // The library can hold an integer as unsigned or signed. Each kind is compared in its own
    // type, since 18446744073709551615 read as signed would turn into -1 and pass.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) return Fail(where + " does not fit a 32-bit integer");
    out = static_cast<std::int32_t>(value.get<std::int64_t>());
    return true;
  }

  bool Int32Member(const json& object, const char* name, std::int32_t& out, const std::string& where) {
    const json* v;
    return Member(object, name, v, where) && Int32(*v, out, where + "." + name);
  }

  // Null leaves `out` untouched, so it must come in empty; [] gives a present array with no
  // elements. A failure may leave the elements read so far in `out`.
  bool Int32Array(const json& object, const char* name, std::optional<std::vector<std::int32_t>>& out,
                  const std::string& where) {
    const json* v;
    if (!Member(object, name, v, where)) return false;
    const std::string here = where + "." + name;
    if (v->is_null()) return true;
    if (!v->is_array()) return Fail(here + " is neither an array nor null");
    auto& ints = out.emplace();
    for (std::size_t i = 0; i < v->size(); ++i) {
      std::int32_t n;
      if (!Int32((*v)[i], n, here + "[" + std::to_string(i) + "]")) return false;
      ints.push_back(n);
    }
    return true;
  }

  bool Flags(const json& object, Grupos& grupo, const std::string& where) {
    const json* v;
    if (!Member(object, "secciones", v, where)) return false;
    const std::string here = where + ".secciones";
    if (v->is_null()) return true;
    if (!v->is_array()) return Fail(here + " is neither an array nor null");
    auto& sections = grupo.secciones.emplace();
    for (std::size_t s = 0; s < v->size(); ++s) {
      const json& section = (*v)[s];
      const std::string at = here + "[" + std::to_string(s) + "]";
      // Added before the null check, so that an absent section keeps its index.
      auto& slot = sections.emplace_back();
      if (section.is_null()) continue;
      if (!section.is_array()) return Fail(at + " is neither an array nor null");
      auto& flags = slot.emplace();
      for (std::size_t j = 0; j < section.size(); ++j) {
        if (!section[j].is_boolean()) return Fail(at + "[" + std::to_string(j) + "] is not true or false");
        flags.push_back(section[j].get<bool>());
      }
    }
    return true;
  }

  bool Record(const json& root, NivelControl& out) {
    const json* groups;
    if (!Member(root, "controlGrupos", groups, "record")) return false;
    if (!groups->is_null()) {
      if (!groups->is_array()) return Fail("record.controlGrupos is neither an array nor null");
      auto& list = out.controlGrupos.emplace();
      for (std::size_t g = 0; g < groups->size(); ++g) {
        const std::string where = "record.controlGrupos[" + std::to_string(g) + "]";
        const json& group = (*groups)[g];
        Grupos& grupo = list.emplace_back();
        // The chain stops at the first failure, so the error names the first bad member in this
        // order. A group that is not an object is caught by the first lookup in Flags.
        if (!Flags(group, grupo, where) || !Int32Member(group, "totalSecciones", grupo.totalSecciones, where) ||
            !Int32Array(group, "totalLogos", grupo.totalLogos, where) ||
            !Int32Array(group, "aciertoSeccion", grupo.aciertoSeccion, where) ||
            !Int32Member(group, "totalDesbloqueos", grupo.totalDesbloqueos, where)) {
          return false;
        }
      }
    }
    return Int32Member(root, "totalGrupos", out.totalGrupos, "record") &&
           Int32Member(root, "version", out.version, "record");
  }

 private:
  // Returns false so that a check can store its reason and leave in one statement.
  bool Fail(const std::string& why) {
    error_ = why;
    return false;
  }
  std::string& error_;
};

}  // namespace

json RecordToJson(const NivelControl& record) {
  json out = json::object();
  if (record.controlGrupos) {
    json groups = json::array();
    for (const Grupos& grupo : *record.controlGrupos) {
      groups.push_back(json{{"secciones", FlagsToJson(grupo)},
                            {"totalSecciones", grupo.totalSecciones},
                            {"totalLogos", ArrayOrNull(grupo.totalLogos)},
                            {"aciertoSeccion", ArrayOrNull(grupo.aciertoSeccion)},
                            {"totalDesbloqueos", grupo.totalDesbloqueos}});
    }
    out["controlGrupos"] = std::move(groups);
  } else {
    out["controlGrupos"] = nullptr;
  }
  out["totalGrupos"] = record.totalGrupos;
  out["version"] = record.version;
  return out;
}

// The layout is assembled here because the library's dump puts either everything on one line or,
// with an indent, each array value on its own. Only the arrays inside a group go through dump,
// without an indent.
std::string FormatRecordJson(const NivelControl& record) {
  std::string text = "{\n  \"controlGrupos\": ";
  if (!record.controlGrupos) {
    text += "null";
  } else if (record.controlGrupos->empty()) {
    text += "[]";
  } else {
    text += "[\n";
    for (std::size_t g = 0; g < record.controlGrupos->size(); ++g) {
      const Grupos& grupo = (*record.controlGrupos)[g];
      text += "    {\n";
      text += "      \"secciones\": " + FlagsToJson(grupo).dump() + ",\n";
      text += "      \"totalSecciones\": " + std::to_string(grupo.totalSecciones) + ",\n";
      text += "      \"totalLogos\": " + ArrayOrNull(grupo.totalLogos).dump() + ",\n";
      text += "      \"aciertoSeccion\": " + ArrayOrNull(grupo.aciertoSeccion).dump() + ",\n";
      text += "      \"totalDesbloqueos\": " + std::to_string(grupo.totalDesbloqueos) + "\n";
      // The last group takes no comma, which JSON does not allow before a closing bracket.
      text += g + 1 < record.controlGrupos->size() ? "    },\n" : "    }\n";
    }
    text += "  ]";
  }
  text += ",\n  \"totalGrupos\": " + std::to_string(record.totalGrupos) + ",\n";
  text += "  \"version\": " + std::to_string(record.version) + "\n}\n";
  return text;
}

// Reads into a fresh record, whose arrays all start absent as the null handling needs, and moves
// it to `out` only after the last check has passed, so a failure leaves `out` as it was.
bool RecordFromJson(const nlohmann::json& json, NivelControl& out, std::string& error) {
  NivelControl record;
  if (!JsonReader(error).Record(json, record)) return false;
  out = std::move(record);
  return true;
}

}  // namespace vexmark
