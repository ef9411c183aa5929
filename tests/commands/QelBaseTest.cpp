// Controllers, the base control's binding to one, and the form's component bookkeeping.
#include <gtest/gtest.h>

#include <memory>

#include "QelBase.h"
#include "QelCmd.h"
#include "QelErrors.h"

namespace zrv {
namespace {

class THost : public IControlHost {};

// Records the notifications a component receives.
class TWatcher : public TQelComponent {
 public:
  using TQelComponent::TQelComponent;
  std::vector<std::pair<TQelComponent*, TOperation>> Seen;
  void Notification(TQelComponent& c, TOperation op) override { Seen.emplace_back(&c, op); }
};

TEST(QelBase, AnUnboundControlTakesTheFirstControllerOfItsFormWhenItsWindowIsCreated) {
  TQelComponentOwner form;
  TQelEditBase editor(&form);
  TQelController first(&form);
  TQelController second(&form);
  // Insertion binds an unbound control at once to the first controller that arrives.
  EXPECT_EQ(editor.Controller(), &first);

  TQelComponentOwner form2;
  TQelController a(&form2), b(&form2);
  TQelEditBase late(&form2);
  EXPECT_EQ(late.Controller(), nullptr);
  THost host;
  late.CreateWindow(host);
  EXPECT_EQ(late.Controller(), &a);
  EXPECT_TRUE(late.HandleAllocated());
}

TEST(QelBase, WithoutAnyControllerTheWindowIsRefused) {
  TQelComponentOwner form;
  TQelEditBase editor(&form);
  THost host;
  try {
    editor.CreateWindow(host);
    FAIL() << "expected ENoControllerAssigned";
  } catch (const ENoControllerAssigned& e) {
    EXPECT_STREQ(e.what(), "No Controller assigned");
  }
  EXPECT_FALSE(editor.HandleAllocated());

  // While loading from stored settings the form is not searched; afterwards it is.
  TQelComponentOwner form2;
  TQelController controller(&form2);
  TQelEditBase loading(&form2);
  loading.SetLoading(true);
  EXPECT_THROW(loading.CreateWindow(host), ENoControllerAssigned);
  loading.SetLoading(false);
  loading.CreateWindow(host);
  EXPECT_EQ(loading.Controller(), &controller);
}

TEST(QelBase, DestroyingTheControllerFirstClearsTheReference) {
  TQelComponentOwner form;
  TQelEditBase editor(&form);
  auto controller = std::make_unique<TQelController>(&form);
  ASSERT_EQ(editor.Controller(), controller.get());
  controller.reset();
  EXPECT_EQ(editor.Controller(), nullptr);

  // Across forms too, through the destruction notice the binding asked for.
  TQelComponentOwner other;
  auto remote = std::make_unique<TQelController>(&other);
  editor.SetController(remote.get());
  remote.reset();
  EXPECT_EQ(editor.Controller(), nullptr);
}

TEST(QelBase, TheFormTellsEveryComponentOfArrivalsAndDepartures) {
  TQelComponentOwner form;
  TWatcher watcher(&form);
  {
    TQelController controller(&form);
    ASSERT_EQ(form.Components().size(), 2u);
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_EQ(watcher.Seen[0].first, &controller);
    EXPECT_EQ(watcher.Seen[0].second, opInsert);
  }
  ASSERT_EQ(watcher.Seen.size(), 2u);
  EXPECT_EQ(watcher.Seen[1].second, opRemove);
  EXPECT_EQ(form.Components().size(), 1u);
}

TEST(QelController, OwnsAProcessorWithTheBuiltInTablesAndStartsInInsertMode) {
  TQelController controller(nullptr);
  EXPECT_EQ(controller.EntryCommands().Count(), 3);
  EXPECT_TRUE(controller.InsertMode());
  // Two editors of one controller share the mode: what one leaves, the other takes.
  TQelComponentOwner form;
  TQelController shared(&form);
  TQelEditBase one(&form), two(&form);
  THost host1, host2;
  one.CreateWindow(host1);
  two.CreateWindow(host2);
  ASSERT_EQ(one.Controller(), &shared);
  ASSERT_EQ(two.Controller(), &shared);
  one.Controller()->SetInsertMode(false);
  EXPECT_FALSE(two.Controller()->InsertMode());
}

}  // namespace
}  // namespace zrv
