#pragma once
// The controller, the base control of the editor family, and the form-like owner that
// tells components when others arrive or leave.

#include <memory>
#include <string>
#include <vector>

#include "Platform.h"

namespace zrv {

class TQelCommandProcessor;
class TQelComponentOwner;

enum TOperation { opInsert, opRemove };

// A named object that lives on a form (its owner) and can be told when other components
// of the form are inserted or removed, or when a component it refers to goes away.
class TQelComponent {
 public:
  // Joins `owner` (when given), which tells the other components.
  explicit TQelComponent(TQelComponentOwner* owner) : TQelComponent(owner, false) {}
  virtual ~TQelComponent();
  TQelComponent(const TQelComponent&) = delete;
  TQelComponent& operator=(const TQelComponent&) = delete;

  TQelComponentOwner* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // True while the component is being filled from stored settings; some checks wait.
  bool Loading() const { return loading_; }
  void SetLoading(bool loading) { loading_ = loading; }

  // Asks to tell `other` when this component is destroyed (and the other way round), also
  // across owners.
  void FreeNotification(TQelComponent& other);

  // Another component of the owner was inserted or removed, or one this component asked
  // about is being destroyed.
  virtual void Notification(TQelComponent& component, TOperation operation);

  // The others hear of a component while it is still being constructed, before its own
  // class is complete, so whether it is a controller is known from the start.
  bool IsController() const { return isController_; }

 protected:
  TQelComponent(TQelComponentOwner* owner, bool isController);

 private:
  friend class TQelComponentOwner;
  void Unlink(TQelComponent& other);

  TQelComponentOwner* owner_;
  std::string name_;
  bool loading_ = false;
  std::vector<TQelComponent*> linked_;  // components told of each other's destruction
  bool isController_;
};

// The ordered components of a form. It does not own them: the form holds them as its
// members; they join at construction and leave at destruction.
class TQelComponentOwner {
 public:
  TQelComponentOwner() = default;
  ~TQelComponentOwner();
  TQelComponentOwner(const TQelComponentOwner&) = delete;
  TQelComponentOwner& operator=(const TQelComponentOwner&) = delete;

  const std::vector<TQelComponent*>& Components() const { return components_; }

 private:
  friend class TQelComponent;
  void Insert(TQelComponent& component);
  void Remove(TQelComponent& component);

  std::vector<TQelComponent*> components_;
};

// Owns the command processor shared by the editors bound to it, and remembers their
// insert/overwrite mode across focus changes.
class TQelController : public TQelComponent {
 public:
  explicit TQelController(TQelComponentOwner* owner);
  ~TQelController() override;

  TQelCommandProcessor& EntryCommands() { return *entryCommands_; }
  const TQelCommandProcessor& EntryCommands() const { return *entryCommands_; }

  bool InsertMode() const { return insertMode_; }
  void SetInsertMode(bool insertMode) { insertMode_ = insertMode; }

 private:
  std::unique_ptr<TQelCommandProcessor> entryCommands_;
  bool insertMode_ = true;
};

// Base of every control of the family: a window-backed control bound to a controller.
class TQelBase : public TQelComponent {
 public:
  explicit TQelBase(TQelComponentOwner* owner) : TQelComponent(owner) {}
  ~TQelBase() override;

  TQelController* Controller() const;
  void SetController(TQelController* controller);

  void Notification(TQelComponent& component, TOperation operation) override;

  // Window creation: a control without a controller takes the first one among its form's
  // components (unless it is still loading); with none at all it raises
  // ENoControllerAssigned and no window is created.
  void CreateWindow(IControlHost& host);
  void DestroyWindow();
  IControlHost* Host() const { return host_; }
  bool HandleAllocated() const { return host_ != nullptr; }

 protected:
  // Hooks for descendants, called once the window exists and before it goes.
  virtual void WindowCreated() {}
  virtual void WindowDestroying() {}

 private:
  void Bind(TQelComponent* controller);

  // Held as the component it is: a controller may be bound while it is still being
  // constructed, and only becomes a complete TQelController afterwards.
  TQelComponent* controller_ = nullptr;
  IControlHost* host_ = nullptr;
};

// The common base of the editor classes.
class TQelEditBase : public TQelBase {
 public:
  using TQelBase::TQelBase;
};

}  // namespace zrv
