/*
 * Turns gameplay reports into named events with typed parameters and passes them to one
 * process-wide service pointer. The public operations only fix the event name and keys; both Send
 * overloads go through Target, which decides whether an event is delivered or dropped. SetService
 * has to run before the first report, because an event sent without a service is not queued.
 */
#include "game/analytics/manager_zenta_analytics.h"

#include <atomic>
#include <cstdint>

#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/platform/log.h"

namespace vexmark {
namespace {

// The analytics service is one per process, like the platform's own.
std::atomic<vx::AnalyticsService*> g_service{nullptr};
// Set by the first dropped event, so a missing service is logged once and not for each event.
std::atomic<bool> g_reportedMissing{false};

vx::AnalyticsService* Target(const std::string& name) {
  // Read once into a local, so the null test and the returned pointer agree even if SetService
  // runs in between.
  vx::AnalyticsService* service = g_service.load();
  if (service == nullptr && !g_reportedMissing.exchange(true)) {
    vx::Log::Warning("analytics: no service set up; \"" + name + "\" and later events are dropped");
  }
  return service;
}

void Send(const std::string& name) {
  if (vx::AnalyticsService* service = Target(name)) service->LogEvent(name);
}

void Send(const std::string& name, const vx::AnalyticsParams& params) {
  if (vx::AnalyticsService* service = Target(name)) service->LogEvent(name, params);
}

vx::AnalyticsValue Int(int v) { return vx::AnalyticsValue(static_cast<std::int32_t>(v)); }

}  // namespace

void ManagerZentaAnalytics::SetService(vx::AnalyticsService* service) {
  g_service = service;
  // Re-arms the warning, so setting null later is reported again at the next event.
  g_reportedMissing = false;
}

vx::AnalyticsService* ManagerZentaAnalytics::Service() { return g_service.load(); }

void ManagerZentaAnalytics::InicioGame(int g, int s) {
  Send("NuevoGame", {{"grupo", Int(g)}, {"seccion", Int(s)}});
}

void ManagerZentaAnalytics::FinGameFallo(const std::string& s, int sec) {
  Send("GameOver", {{"logoFallo", vx::AnalyticsValue(s)}, {"seccion", Int(sec)}});
}

void ManagerZentaAnalytics::GameSuperado(int g, int s) {
  // The group is part of the event name and only the section is a parameter: group 2, section 5
  // sends "grupo2_seccion" with valor 5.
  Send("grupo" + std::to_string(g) + "_seccion", {{"valor", Int(s)}});
}

void ManagerZentaAnalytics::ContinuarGame(int g, int s, int a) {
  Send("Continuar", {{"grupo", Int(g)}, {"seccion", Int(s)}, {"aciertos", Int(a)}});
}

void ManagerZentaAnalytics::Pedir50PorCierto(const std::string& s) {
  Send("50PorCiento", {{"logoReducido", vx::AnalyticsValue(s)}});
}

void ManagerZentaAnalytics::RateGame(int md) { Send("estrellas", {{"star", Int(md)}}); }

void ManagerZentaAnalytics::Share() { Send("Share"); }

void ManagerZentaAnalytics::SolicitudAnuncio() { Send("AnuncioCorrecto"); }

void ManagerZentaAnalytics::PedirAnuncioAnalisis(bool s) {
  Send(s ? "PedirAnuncio_CORRECTO" : "PedirAnuncio_FALLO");
}

void ManagerZentaAnalytics::AnalyticNuevoJuego() {
  Send("NuevoJuego", {{"Timer", vx::AnalyticsValue(static_cast<float>(vx::Time::time()))}});
}

void ManagerZentaAnalytics::AnalyticContinuarNivel() {
  Send("ContinuarNivel", {{"Timer", vx::AnalyticsValue(static_cast<float>(vx::Time::time()))}});
}

}  // namespace vexmark
