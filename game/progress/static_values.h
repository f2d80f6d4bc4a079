#pragma once
// Process-wide flags and counters shared by many screens. Not saved: every launch
// starts from the values below, and start-up and play fill them.

#include <cstdint>

namespace vexmark {

struct StaticValues {
  // This launch found no save file and built a fresh record.
  static inline bool isPrimeraPartida = false;
  // Number of logo groups.
  static inline std::int32_t totalGruposExamen = 2;
  // Number of numbered sprite folders of the simple sprite loader; not a group's
  // section count (that is Grupos::totalSecciones).
  static inline std::int32_t totalSecciones = 2;
  // Dissolve material of the current turn.
  static inline std::int32_t mtIndex = 0;
  // Best hit counts since launch, over both groups; never loaded from storage.
  static inline std::int32_t totalAciertosSeccion_0 = 0;
  static inline std::int32_t totalAciertosSeccion_1 = 0;
  static inline std::int32_t totalAciertosExamen_0 = 0;  // exam -1
  static inline std::int32_t totalAciertosExamen_1 = 0;  // exam -2
  // Text language: true English, false Spanish.
  static inline bool isUK = false;
  // Input lock of the answer buttons: while true, taps on them are ignored and
  // the exam clock stands still.
  static inline bool isPulsado = false;
  // The player has sent a rating.
  static inline bool isRated = false;
};

}  // namespace vexmark
