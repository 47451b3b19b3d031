// KOVStepAssemblyCycles: an iterative depth-first walk of the products from their roots.
#include "KOVStepAssemblyCycles.h"

#include <vector>

#include "KOVStepImportServices.h"
#include "KOVStepSdaiAssembly.h"

// Depth-first walk over products from the roots (highest rank first, children from the last one), as a
// stack of (product, children left). A product whose children were all explored is not walked again: a
// shared sub-assembly then costs one walk, not one per path, and no cycle can pass through it.
int KOVStepAssemblyCycles::DetectCycles() {
  std::vector<KOVStpAsmProd>& products = _builder.products;
  std::vector<KOVStpAsmNode>& nodes = _builder.nodes;
  const int productCount = _builder.productCount;
  const int nodeCount = _builder.nodeCount;
  std::vector<int> starts;
  for (int i = 0; i < productCount; ++i)
    if (products[i].isAChild == 0) starts.push_back(i);
  if (starts.empty()) starts.push_back(0);

  enum : unsigned char { Unseen, OnPath, Done };
  std::vector<unsigned char> state(productCount, Unseen);
  bool cycle = false;
  struct Frame {
    int product;
    int left;
  };
  std::vector<Frame> path;
  for (auto s = starts.rbegin(); s != starts.rend(); ++s) {
    if (state[*s] != Unseen) continue;
    state[*s] = OnPath;
    path.push_back({*s, static_cast<int>(products[*s].children.size())});
    while (!path.empty()) {
      Frame& top = path.back();
      if (top.left == 0) {
        state[top.product] = Done;
        path.pop_back();
        continue;
      }
      std::vector<int>& children = products[top.product].children;
      int position = top.left - 1;
      --top.left;
      int occurrence = children[position];
      int child = (occurrence >= 0 && occurrence < nodeCount) ? nodes[occurrence].Rang_fils : -1;
      if (child < 0 || child >= productCount) continue;
      if (state[child] == OnPath) {
        int parent = top.product;
        children.erase(children.begin() + position);
        KOVStepPutMsg("KOVStepMsg.Imp.AssemblyCycle", {products[child].name, products[parent].name});
        cycle = true;
        continue;
      }
      if (state[child] == Unseen) {
        state[child] = OnPath;
        path.push_back({child, static_cast<int>(products[child].children.size())});
      }
    }
  }
  if (!cycle) return 0;
  nodes.clear();
  _builder.nodeCount = 0;
  // With no occurrence left, no product may keep children that name one.
  for (KOVStpAsmProd& product : products) product.children.clear();
  products[0].isAPart = 3;
  return 1;
}
