#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace game {

// A choppable tree (or crop): health, the pieces that break off, felling and removal.
class Tree : public tl::Cloneable<Tree> {
 public:
  std::string _TypeName;
  tl::Ref<tl::MeshRenderer> SingleRenderer;
  tl::ObjectRef BrokenObject;
  std::vector<tl::ObjectRef> BrokenParts;
  // What BrokenObject and BrokenParts are made from, at the tree's first hit: a template with
  // a BrokenModel. Most trees are passed by without a hit, and the broken model is most of a
  // tree's objects: making it only when needed keeps the frames that make a row of trees
  // light. A tree whose BrokenObject is set from the start (built by hand) uses that one.
  tl::ObjectRef BrokenTemplate;

 private:
  int partsIndex = 0;

 public:
  std::string Key;
  float Health = 100;

 private:
  float startHealth = 0;

 public:
  int PowerIndex = 0;
  int iconIndex = 0;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnTriggerBegin(const tl::Contact& c) override;
  void OnTriggerLast(const tl::Contact& c) override;
  void OnTreeClicked();
  void BreakParts(float damage);
  void DestroyTree();
  const char* TypeName() const override { return "Tree"; }

  int PartsIndex() const { return partsIndex; }
  float StartHealth() const { return startHealth; }

 private:
  enum class FelledBy { Contact, Taps };
  void MakeBroken();
  void Fell(FelledBy how);
  void ShowPopUp();
};

}  // namespace game
