// KOVStepStyledItemReader: the walk of a model's styled items that fills a colour table with its styles.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;
class KOVStepColourImported;

// One pass over the styled items of the presentation representations. Files share their style assignments
// and styles among many styled items, so each is read once into what it writes, and then applied to every
// styled item that names it. The questions the walk asks of other entities (which product a style context
// belongs to, whether a styled item is listed as invisible) are answered from maps built once, on first need:
// the walk stays linear in the file's size.
class KOVStepStyledItemReader {
 public:
  KOVStepStyledItemReader(KOVStepColourImported& table, DXSdaiModel* model) : _table(table), _model(model) {}
  void Read();

 private:
  // What one style writes, whatever it is applied to.
  struct Write {
    enum Kind { Point, Curve, Fill, Transparency } kind;
    double rgb[3];
    bool readable;  // a curve style whose colour cannot be read still moves a trimmed curve's styles to its basis
    KOVUnicodeString font;
    double width;
    KOVUnicodeString pointType;
    double transparency;
  };
  struct Assignment {
    bool byContext = false;
    std::vector<Write> writes;
  };
  // What the styles of one styled item go to.
  struct Target {
    DXSdaiAppInstance* item;
    std::uint32_t id;
    int visibility;
  };

  void ReadStyledItem(DXSdaiAppInstance* styledItem);
  // Styled items that no representation lists (some writers name them from layer assignments only), read
  // by the same rules after the walk, for the instances the walk gave nothing.
  void ReadUnlisted();
  // Whether a write may go to the instance: always in the walk; after it, only where the walk wrote nothing.
  bool Writable(std::uint32_t id);
  const Assignment& AssignmentOf(DXSdaiAppInstance* assignment);
  const std::vector<Write>& WritesOf(DXSdaiAppInstance* style);
  void ReadPointStyle(DXSdaiAppInstance* style, std::vector<Write>& writes);
  void ReadCurveStyle(DXSdaiAppInstance* style, std::vector<Write>& writes);
  void ReadSurfaceStyle(DXSdaiAppInstance* style, std::vector<Write>& writes);
  void ReadContext(DXSdaiAppInstance* assignment, DXSdaiAppInstance* styledItem, Target& target);
  void Apply(const Write& write, Target& target);
  // False when the colour cannot be read (traced); components clamped to 0..1.
  bool ResolveColour(DXSdaiAppInstance* colour, DXSdaiAppInstance* style, double rgb[3]);
  void Put(std::uint32_t id, const double rgb[3], int visibility, const KOVUnicodeString& font, double width,
           const KOVUnicodeString& pointType);

  DXSdaiAppInstance* DefinitionUsing(DXSdaiAppInstance* representation);
  bool ListedAsInvisible(DXSdaiAppInstance* styledItem);

  KOVStepColourImported& _table;
  DXSdaiModel* _model;
  bool _instanceStyling = false;
  std::unordered_set<const DXSdaiAppInstance*> _seen;
  std::unordered_map<const DXSdaiAppInstance*, Assignment> _assignments;
  std::unordered_map<const DXSdaiAppInstance*, std::vector<Write>> _styles;
  bool _definitionsRead = false;
  std::unordered_map<const DXSdaiAppInstance*, DXSdaiAppInstance*> _definitions;
  bool _invisibleRead = false;
  std::unordered_set<const DXSdaiAppInstance*> _invisible;
  bool _unlisted = false;
  std::unordered_set<std::uint32_t> _unlistedWrites;  // instances the unlisted styled items gave a record
};
