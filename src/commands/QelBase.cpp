/*
 * Components join their owner when constructed and leave when destroyed, and the owner tells each
 * other component about every arrival or departure, walking a copy of its list so that listeners
 * may change it. FreeNotification links two components both ways, so whichever is destroyed first
 * tells the other; when both share a non-null owner, the owner's removal notice already did this.
 * TQelBase keeps its controller through such a link. It drops the controller when it is removed,
 * takes the first controller that joins the form while it has none, and otherwise searches the
 * form at window creation.
 */
#include "QelBase.h"

#include <algorithm>

#include "QelCmd.h"
#include "QelErrors.h"

namespace zrv {

// --- TQelComponent ----------------------------------------------------------------------

TQelComponent::TQelComponent(TQelComponentOwner* owner, bool isController)
    : owner_(owner), isController_(isController) {
  // This runs before any derived constructor, so the others see the newcomer only through the
  // isController flag it was given.
  if (owner_) owner_->Insert(*this);
}

TQelComponent::~TQelComponent() {
  if (owner_) owner_->Remove(*this);
  // Those that asked to be told, on other forms too; each is told once and forgets us.
  while (!linked_.empty()) {
    // Popping before Unlink keeps the loop finite, because Unlink strips this component from the
    // other's list, not from ours.
    TQelComponent* other = linked_.back();
    linked_.pop_back();
    other->Unlink(*this);
    if (other->owner_ != owner_ || !owner_) other->Notification(*this, opRemove);
  }
}

void TQelComponent::FreeNotification(TQelComponent& other) {
  if (&other == this) return;
  // A second request for the same pair adds nothing, so each side holds the other at most once.
  if (std::find(linked_.begin(), linked_.end(), &other) == linked_.end()) {
    linked_.push_back(&other);
    other.linked_.push_back(this);
  }
}

void TQelComponent::Unlink(TQelComponent& other) {
  linked_.erase(std::remove(linked_.begin(), linked_.end(), &other), linked_.end());
}

void TQelComponent::Notification(TQelComponent&, TOperation) {}

// --- TQelComponentOwner -----------------------------------------------------------------

TQelComponentOwner::~TQelComponentOwner() {
  // Components outliving their form no longer have one.
  for (TQelComponent* c : components_) c->owner_ = nullptr;
}

void TQelComponentOwner::Insert(TQelComponent& component) {
  components_.push_back(&component);
  // Tell every other component; a component may react by looking at the list.
  const std::vector<TQelComponent*> others = components_;
  for (TQelComponent* c : others)
    if (c != &component) c->Notification(component, opInsert);
}

void TQelComponentOwner::Remove(TQelComponent& component) {
  components_.erase(std::remove(components_.begin(), components_.end(), &component),
                    components_.end());
  const std::vector<TQelComponent*> others = components_;
  for (TQelComponent* c : others) c->Notification(component, opRemove);
}

// --- TQelController ---------------------------------------------------------------------

TQelController::TQelController(TQelComponentOwner* owner)
    : TQelComponent(owner, true), entryCommands_(std::make_unique<TQelCommandProcessor>()) {}

TQelController::~TQelController() = default;

// --- TQelBase ---------------------------------------------------------------------------

TQelBase::~TQelBase() {
  if (host_) DestroyWindow();
}

TQelController* TQelBase::Controller() const {
  // Each Bind call passes either a TQelController or a component whose IsController() is true.
  return static_cast<TQelController*>(controller_);
}

void TQelBase::SetController(TQelController* controller) { Bind(controller); }

void TQelBase::Bind(TQelComponent* controller) {
  if (controller == controller_) return;
  controller_ = controller;
  if (controller_) controller_->FreeNotification(*this);
}

void TQelBase::Notification(TQelComponent& component, TOperation operation) {
  TQelComponent::Notification(component, operation);
  if (operation == opRemove && &component == controller_) {
    controller_ = nullptr;
  } else if (operation == opInsert && !controller_ && component.IsController()) {
    Bind(&component);
  }
}

void TQelBase::CreateWindow(IControlHost& host) {
  if (host_) return;
  // The control's form is its owner: without a controller of its own it takes the first
  // one among the form's components.
  if (!controller_ && !Loading() && Owner()) {
    for (TQelComponent* c : Owner()->Components()) {
      if (c->IsController()) {
        Bind(c);
        break;
      }
    }
  }
  // This throws before host_ is set, so the control stays windowless and a later CreateWindow
  // tries again.
  if (!controller_) throw ENoControllerAssigned();
  host_ = &host;
  WindowCreated();
}

void TQelBase::DestroyWindow() {
  if (!host_) return;
  WindowDestroying();
  host_ = nullptr;
}

}  // namespace zrv
