// KOVStepAssemblyCycles: an iterative depth-first walk of the products, from their roots first.
#include "KOVStepAssemblyCycles.h"

#include "DXSdaiAppInstance.h"
#include "KOVStepImportServices.h"
#include "KOVStepSdaiAssembly.h"

namespace {

// Depth-first walk over products as a stack of (product, children left), children from the last one. A product
// whose children were all explored is not walked again: a shared sub-assembly then costs one walk, not one per
// path, and no cycle can pass through it. A product joins the order when its walk ends, after its children.
class Walk {
 public:
  enum : unsigned char { Unseen, OnPath, Done };

  Walk(const std::vector<KOVStpAsmProd>& products, const std::vector<KOVStpAsmNode>& nodes, int productCount,
       int nodeCount)
      : _products(products), _nodes(nodes), _productCount(productCount), _nodeCount(nodeCount) {
    state.assign(productCount, Unseen);
    order.reserve(productCount);
  }

  // From an unseen start; closing(parent, position) hears of each occurrence that leads back onto the path (the
  // parent's children entry at position) and may remove that entry.
  template <class Closing>
  void From(int start, Closing&& closing) {
    if (start < 0 || start >= _productCount || state[start] != Unseen) return;
    state[start] = OnPath;
    _path.push_back({start, static_cast<int>(_products[start].children.size())});
    while (!_path.empty()) {
      Frame& top = _path.back();
      if (top.left == 0) {
        state[top.product] = Done;
        order.push_back(top.product);
        _path.pop_back();
        continue;
      }
      const int position = --top.left;
      const int parent = top.product;
      const int occurrence = _products[parent].children[position];
      const int child = (occurrence >= 0 && occurrence < _nodeCount) ? _nodes[occurrence].Rang_fils : -1;
      if (child < 0 || child >= _productCount) continue;
      if (state[child] == OnPath) {
        closing(parent, position);
      } else if (state[child] == Unseen) {
        state[child] = OnPath;
        _path.push_back({child, static_cast<int>(_products[child].children.size())});
      }
    }
  }

  // The roots, highest rank first (rank 0 when there is none), then every product no root reaches, lowest first.
  template <class FromRoots, class Between, class Beside>
  void Everything(FromRoots&& fromRoots, Between&& between, Beside&& beside) {
    std::vector<int> starts;
    for (int i = 0; i < _productCount; ++i)
      if (_products[i].isAChild == 0) starts.push_back(i);
    if (starts.empty() && _productCount > 0) starts.push_back(0);
    for (auto s = starts.rbegin(); s != starts.rend(); ++s) From(*s, fromRoots);
    if (!between()) return;
    for (int i = 0; i < _productCount; ++i) From(i, beside);
  }

  std::vector<unsigned char> state;
  std::vector<int> order;

 private:
  struct Frame {
    int product;
    int left;
  };
  const std::vector<KOVStpAsmProd>& _products;
  const std::vector<KOVStpAsmNode>& _nodes;
  const int _productCount;
  const int _nodeCount;
  std::vector<Frame> _path;
};

KOVUnicodeString Label(const DXSdaiAppInstance* instance) {
  return KOVUnicodeString(instance ? instance->GetLabel() : std::string("-"));
}

}  // namespace

int KOVStepAssemblyCycles::DetectCycles() {
  std::vector<KOVStpAsmProd>& products = _builder.products;
  std::vector<KOVStpAsmNode>& nodes = _builder.nodes;
  const int productCount = _builder.productCount;
  const int nodeCount = _builder.nodeCount;
  Walk walk(products, nodes, productCount, nodeCount);
  bool cycle = false;
  std::vector<int> dropped, reentered;
  auto fromRoot = [&](int parent, int position) {
    std::vector<int>& children = products[parent].children;
    const int child = nodes[children[position]].Rang_fils;
    children.erase(children.begin() + position);
    KOVStepPutMsg("KOVStepMsg.Imp.AssemblyCycle", {products[child].name, products[parent].name});
    cycle = true;
  };
  // Below no root, a cycle loses its closing occurrence only: the products around it are kept.
  auto beside = [&](int parent, int position) {
    std::vector<int>& children = products[parent].children;
    const int occurrence = children[position];
    const int child = nodes[occurrence].Rang_fils;
    children.erase(children.begin() + position);
    dropped.push_back(occurrence);
    reentered.push_back(child);
    KOVStepPutWarning("KOVStepMsg.Imp.AssemblyCycleBelowNoRoot",
                      {Label(nodes[occurrence].NAUO), products[child].name, Label(products[child].productDefinition),
                       products[parent].name, Label(products[parent].productDefinition)});
  };
  auto noCycleYet = [&] { return !cycle; };
  walk.Everything(fromRoot, noCycleYet, beside);
  if (cycle) {
    nodes.clear();
    _builder.nodeCount = 0;
    // With no occurrence left, no product may keep children that name one.
    for (KOVStpAsmProd& product : products) product.children.clear();
    products[0].isAPart = 3;
    return 1;
  }
  if (!dropped.empty()) {
    std::vector<char> gone(nodeCount, 0);
    for (int occurrence : dropped) gone[occurrence] = 1;
    std::vector<int> renumbered(nodeCount, -1);
    int kept = 0;
    for (int i = 0; i < nodeCount; ++i) {
      if (gone[i]) continue;
      renumbered[i] = kept;
      if (kept != i) nodes[kept] = std::move(nodes[i]);
      ++kept;
    }
    nodes.resize(kept);
    _builder.nodeCount = kept;
    std::vector<char> used(productCount, 0);
    for (KOVStpAsmProd& product : products)
      for (int& occurrence : product.children) {
        if (occurrence < 0 || occurrence >= nodeCount) continue;
        occurrence = renumbered[occurrence];
        used[nodes[occurrence].Rang_fils] = 1;
      }
    // The product the walk entered a cycle by becomes a root when no occurrence left uses it.
    for (int child : reentered)
      if (!used[child]) products[child].isAChild = 0;
  }
  _builder.SetChildrenFirst(std::move(walk.order));
  return 0;
}

std::vector<int> KOVStepAssemblyCycles::ChildrenFirst() const {
  Walk walk(_builder.products, _builder.nodes, _builder.productCount, _builder.nodeCount);
  auto ignore = [](int, int) {};
  auto always = [] { return true; };
  walk.Everything(ignore, always, ignore);
  return std::move(walk.order);
}
