/*
 * Holds one entry in the hub's list between OnEnable and OnDisable; both must name the same
 * method, because the hub finds the entry by receiver and handler.
 */
#include "game/ads/controlador_evento_publicidad.h"

#include "game/ads/event_mediation_manager.h"

namespace vexmark {

void ControladorEventoPublicidad::OnEnable() {
  EventMediationManager::AddOnAnuncioStateShowed<&ControladorEventoPublicidad::EventoPedirAnuncioResultado>(this);
}

void ControladorEventoPublicidad::OnDisable() {
  EventMediationManager::RemoveOnAnuncioStateShowed<&ControladorEventoPublicidad::EventoPedirAnuncioResultado>(this);
}

void ControladorEventoPublicidad::EventoPedirAnuncioResultado(bool) {}

}  // namespace vexmark
