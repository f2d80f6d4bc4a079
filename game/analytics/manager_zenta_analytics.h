#pragma once
// Every gameplay event the game reports goes through this class, one
// operation per event. The names, keys and value types are what the
// dashboards read: change none of them.
//
// Reporting is fire-and-forget: each call builds its own parameter set,
// hands it to the analytics service and returns; no call fails or blocks.

#include <string>

namespace vx {
class AnalyticsService;
}

namespace vexmark {

class ManagerZentaAnalytics {
public:
  // The process's analytics service (set up at start-up, outlives every
  // report); null drops the events with one log line.
  static void SetService(vx::AnalyticsService* service);
  static vx::AnalyticsService* Service();

  // "NuevoGame" {"grupo": g, "seccion": s}; s is -1 / -2 for the exams.
  static void InicioGame(int g, int s);
  // "GameOver" {"logoFallo": s, "seccion": sec}.
  static void FinGameFallo(const std::string& s, int sec);
  // "grupo<g>_seccion" {"valor": s}.
  static void GameSuperado(int g, int s);
  // "Continuar" {"grupo": g, "seccion": s, "aciertos": a}.
  static void ContinuarGame(int g, int s, int a);
  // "50PorCiento" {"logoReducido": s}.
  static void Pedir50PorCierto(const std::string& s);
  // "estrellas" {"star": md}; -1 when the rating is postponed.
  static void RateGame(int md);
  // "Share", no parameters.
  static void Share();
  // "AnuncioCorrecto", no parameters: a full-screen ad was closed.
  static void SolicitudAnuncio();
  // "PedirAnuncio_CORRECTO" or "PedirAnuncio_FALLO", no parameters.
  static void PedirAnuncioAnalisis(bool s);
  // "NuevoJuego" {"Timer": game seconds since start-up, as a float}.
  static void AnalyticNuevoJuego();
  // "ContinuarNivel" {"Timer": as above}.
  static void AnalyticContinuarNivel();
};

}  // namespace vexmark
