/*
 * Keeps the subscribers of each event in an atomic pointer to a list that is not changed once
 * published. Add and Remove copy the current list, edit the copy and swap it in, starting again if
 * another thread swapped first. Raise and Count work on the one list they loaded, and the public
 * methods only choose the event.
 */
#include "game/ads/event_mediation_manager.h"

#include <algorithm>

#include "engine/platform/log.h"

namespace vexmark {

// An empty pointer stands for the empty list, so the lists need no dynamic
// initialisation and can be used from any other static initialiser.
constinit std::atomic<EventMediationManager::ListPtr> EventMediationManager::onVideoFinalizado;
constinit std::atomic<EventMediationManager::ListPtr> EventMediationManager::onAnuncioStateShowed;

void EventMediationManager::Add(std::atomic<ListPtr>& list, Subscriber s) {
  if (s.handler == nullptr) {
    vx::Log::Error("EventMediationManager: a subscriber without a handler was not added");
    return;
  }
  ListPtr current = list.load();
  for (;;) {
    // Each try copies the newest list again, so an entry added by another thread in the meantime
    // is kept.
    auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
    next->push_back(s);
    // On failure `current` is refreshed with the newer list and the step repeats.
    if (list.compare_exchange_weak(current, ListPtr(std::move(next)))) return;
  }
}

void EventMediationManager::Remove(std::atomic<ListPtr>& list, Subscriber s) {
  ListPtr current = list.load();
  for (;;) {
    if (!current) return;
    // Searching from the back finds the latest of several equal entries.
    auto last = std::find(current->rbegin(), current->rend(), s);
    if (last == current->rend()) return;
    auto next = std::make_shared<List>(*current);
    // Turns the reverse position into a forward index: in a list of three, a match at the end has
    // distance 3 and index 2, one at the front distance 1 and index 0.
    next->erase(next->begin() + (std::distance(last, current->rend()) - 1));
    ListPtr replacement = next->empty() ? ListPtr() : ListPtr(std::move(next));
    if (list.compare_exchange_weak(current, replacement)) return;
  }
}

void EventMediationManager::Raise(const std::atomic<ListPtr>& list, bool state) {
  const ListPtr snapshot = list.load();
  if (!snapshot) return;
  // The snapshot keeps the list alive but not the receivers. One that is removed during these
  // calls may still be called, so it has to stay valid until they end.
  for (const Subscriber& s : *snapshot) s.handler(s.receiver, state);
}

std::size_t EventMediationManager::Count(const std::atomic<ListPtr>& list) {
  const ListPtr snapshot = list.load();
  return snapshot ? snapshot->size() : 0;
}

void EventMediationManager::AddOnVideoFinalizado(Subscriber s) { Add(onVideoFinalizado, s); }
void EventMediationManager::RemoveOnVideoFinalizado(Subscriber s) { Remove(onVideoFinalizado, s); }
void EventMediationManager::AddOnAnuncioStateShowed(Subscriber s) { Add(onAnuncioStateShowed, s); }
void EventMediationManager::RemoveOnAnuncioStateShowed(Subscriber s) { Remove(onAnuncioStateShowed, s); }

void EventMediationManager::VideoFinalizado(bool state) { Raise(onVideoFinalizado, state); }
void EventMediationManager::AnuncioStateShowed(bool state) { Raise(onAnuncioStateShowed, state); }

std::size_t EventMediationManager::VideoFinalizadoCount() { return Count(onVideoFinalizado); }
std::size_t EventMediationManager::AnuncioStateShowedCount() { return Count(onAnuncioStateShowed); }

}  // namespace vexmark
