/*
 * Assigns starting values to the game's static counters and flags, so a new run in the same
 * process does not see the last one's.
 */
#include "game/scenes/process_values.h"

#include "game/progress/nivel_control.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/scenes/ads_startup.h"

namespace vexmark {

void ResetProcessWideValues() {
  StaticValues::isPrimeraPartida = false;
  StaticValues::totalGruposExamen = 2;
  StaticValues::totalSecciones = 2;
  StaticValues::mtIndex = 0;
  StaticValues::totalAciertosSeccion_0 = 0;
  StaticValues::totalAciertosSeccion_1 = 0;
  StaticValues::totalAciertosExamen_0 = 0;
  StaticValues::totalAciertosExamen_1 = 0;
  StaticValues::isUK = false;
  StaticValues::isPulsado = false;
  StaticValues::isRated = false;
  // Replaces the whole record with a default-built one, so nothing loaded earlier carries over.
  SaveLoad::nivelesGameControl = NivelControl();
  AdsStartup::ResetForTests();
}

}  // namespace vexmark
