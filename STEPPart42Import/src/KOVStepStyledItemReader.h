// KOVStepStyledItemReader: the walk of a model's styled items that fills a colour table with its styles.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;
class KOVStepColourImported;

// One pass over the styled items of the presentation representations. The questions the walk asks of
// other entities (which product a style context belongs to, whether a styled item is listed as invisible)
// are answered from maps built once, on first need, so that the walk stays linear in the file's size.
class KOVStepStyledItemReader {
 public:
  KOVStepStyledItemReader(KOVStepColourImported& table, DXSdaiModel* model) : _table(table), _model(model) {}
  void Read();

 private:
  // What the styles of one styled item go to.
  struct Target {
    DXSdaiAppInstance* item;
    std::uint32_t id;
    int visibility;
  };

  void ReadStyledItem(DXSdaiAppInstance* styledItem);
  void ReadContext(DXSdaiAppInstance* assignment, DXSdaiAppInstance* styledItem, Target& target);
  void ReadPointStyle(DXSdaiAppInstance* style, Target& target);
  void ReadCurveStyle(DXSdaiAppInstance* style, Target& target);
  void ReadSurfaceStyle(DXSdaiAppInstance* style, Target& target);
  void ReadFillArea(DXSdaiAppInstance* member, DXSdaiAppInstance* style, Target& target);
  void ReadRendering(DXSdaiAppInstance* member, DXSdaiAppInstance* style, Target& target);
  // False when the colour cannot be read (traced); components clamped to 0..1.
  bool ResolveColour(DXSdaiAppInstance* colour, DXSdaiAppInstance* style, double rgb[3]);
  void Write(std::uint32_t id, const double rgb[3], int visibility, const KOVUnicodeString& font, double width,
             const KOVUnicodeString& pointType);

  DXSdaiAppInstance* DefinitionUsing(DXSdaiAppInstance* representation);
  bool ListedAsInvisible(DXSdaiAppInstance* styledItem);

  KOVStepColourImported& _table;
  DXSdaiModel* _model;
  std::unordered_set<const DXSdaiAppInstance*> _seen;
  bool _definitionsRead = false;
  std::unordered_map<const DXSdaiAppInstance*, DXSdaiAppInstance*> _definitions;
  bool _invisibleRead = false;
  std::unordered_set<const DXSdaiAppInstance*> _invisible;
};
