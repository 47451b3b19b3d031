// KOVStepXMLNodeContainer: owns every node of one parsed AP242 XML file and finds them by uid.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVExport.h"
#include "KOVISAXAttributes.h"
#include "KOVStepXMLNode.h"
#include "KOVUnicodeString.h"

// Nodes live in blocks of an arena that goes with the container, all at once; the uid table is an
// open-addressing table of node numbers, sized from the file when the reader knows its size.
class KOV_EXPORT KOVStepXMLNodeContainer : public KOVBaseUnknown {
 public:
  KOVStepXMLNodeContainer() = default;

  // Sizes the uid table for a file of that many bytes.
  void ReserveForFileSize(std::uint64_t bytes);

  // Creates the root (no uid, not in the uid map); called once.
  HRESULT CreateRootNode(KOVStepXMLNode*& node);
  // Null for an empty uid. A uid already in the map keeps its first node; the new one is still owned here.
  KOVStepXMLNode* CreateNode(const KOVUnicodeString& uid);
  // The node of the uid, created empty on first use (a forward reference); null for an empty uid.
  HRESULT GetOrCreateNode(const KOVUnicodeString& uid, KOVStepXMLNode*& node);
  // What an opening element says of its node, read from its attributes once.
  struct ElementIds {
    KOVUnicodeString uid, uidRef, type;
    bool hasUid = false, hasUidRef = false;  // the attribute is there, perhaps empty
  };
  static ElementIds ReadElementIds(const KOVISAXAttributes* attributes);
  // The same into ids, whose texts keep their room from one element to the next.
  static void ReadElementIds(const KOVISAXAttributes* attributes, ElementIds& ids);

  // Where the node CreateElementNode gave comes from.
  enum class NodeOrigin {
    Made,              // a new node: a generated uid, or the first element of its uid
    Known,             // the node of a uid met before (a reference, or the definition of a forward reference)
    ForwardReference,  // a reference made the node: its uid was never met before
    RepeatedUid,       // a second definition of a uid: a node of its own, outside the uid map
  };

  // The node an opening element defines or refers to ("uid", else "uidRef", else a generated uid). A uid
  // defined by an element already keeps that first node: a later definition gets a node of its own, which
  // references never reach, so that neither definition changes the other.
  HRESULT CreateElementNode(const KOVUnicodeString& elementName, const KOVISAXAttributes* attributes,
                            KOVStepXMLNode*& node, bool& isReference);
  // The same with the ids read already and the element name interned here (Intern); the uid a new node takes
  // is moved out of ids.
  HRESULT CreateElementNode(const KOVDXUnicodeString* elementName, ElementIds& ids, KOVStepXMLNode*& node,
                            bool& isReference, NodeOrigin* origin = nullptr);
  KOVStepXMLNode* FindNode(const KOVUnicodeString& uid) const;

  KOVStepXMLNode* GetRootNode() const { return _root; }
  std::uint64_t GetPartViewCount() const { return _partViewCount; }
  bool HasContent() const { return _hasContent; }
  // Every node with a uid, in creation order.
  const std::vector<KOVStepXMLNode*>& GetNodes() const { return _nodes; }

  // Drops every object cached on a node and caches none from then on: the owner of the tree calls it when it
  // lets the tree go, so that objects still held elsewhere keep the tree without holding themselves through it.
  void ReleaseCachedObjects();
  bool CachesObjects() const { return _cachesObjects; }

  // The relationships left out of the product structure because they close a cycle of the assembly.
  void DropRelationship(const KOVStepXMLNode* relationship) { _droppedRelationships.insert(relationship); }
  bool IsDroppedRelationship(const KOVStepXMLNode* relationship) const {
    return !_droppedRelationships.empty() && _droppedRelationships.count(relationship) != 0;
  }

  // The documents opened for the files this tree references, by the file's identity, with the result of
  // their opening: a file named by many documents is read once.
  bool FindOpenedDocument(const std::string& file, KOVBaseUnknown_var& document, HRESULT& result) const;
  void KeepOpenedDocument(const std::string& file, KOVBaseUnknown* document, HRESULT result);

  // The XML files open above this tree and the tree's own, as absolute normalised paths.
  const std::vector<std::string>& GetOpenFiles() const { return _openFiles; }
  void SetOpenFiles(std::vector<std::string> files) { _openFiles = std::move(files); }

  // The one copy of a text (element names, tags, attribute names, types) that nodes point to.
  const KOVDXUnicodeString* Intern(std::string_view text);
  // The interned copy, or null when the text was never interned (so no node uses it).
  const KOVDXUnicodeString* FindInterned(std::string_view text) const;

 protected:
  ~KOVStepXMLNodeContainer() override;

 private:
  friend class KOVStepXMLNode;
  // Room for the nodes' small arrays, in powers of two from 16 bytes; a larger room is a heap allocation.
  static constexpr size_t kLargestPooledRoom = 4096;
  static constexpr size_t kRoomBlockBytes = 64 * 1024;
  static size_t RoomFor(size_t bytes);
  void* TakeRoom(size_t room);
  void GiveBackRoom(void* place, size_t room);

  static constexpr size_t kNodesPerBlock = 4096;
  struct Block {
    alignas(KOVStepXMLNode) unsigned char bytes[sizeof(KOVStepXMLNode) * kNodesPerBlock];
  };
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t node = 0;  // 1 + the node's place in the blocks (NodeAt); 0 for an empty slot
  };

  KOVStepXMLNode* NewNode();
  KOVStepXMLNode* NodeAt(size_t position) const;
  // known: the uid is in the table already (the new node is owned, not found by it); indexed: enter it.
  KOVStepXMLNode* AddNode(KOVUnicodeString uid, bool known, bool indexed = true);
  void Index(std::uint32_t node);
  void IndexGeneratedIds();
  void Insert(std::uint32_t hash, std::uint32_t node);
  void Grow(size_t slots);

  std::uint64_t _generatedIdCounter = 0;
  std::uint64_t _partViewCount = 0;
  bool _hasContent = false;
  bool _cachesObjects = true;
  std::vector<std::string> _openFiles;
  std::unordered_set<const KOVStepXMLNode*> _droppedRelationships;
  std::unordered_map<std::string, std::pair<KOVBaseUnknown_var, HRESULT>> _openedDocuments;
  bool _generatedFormSeen = false;  // a uid or uidRef of the file has the form of a generated id
  KOVStepXMLNode* _root = nullptr;
  size_t _rootPosition = 0;  // the root's place in the blocks: nodes made after it come one place later
  std::vector<std::unique_ptr<Block>> _blocks;
  size_t _usedInBlock = kNodesPerBlock;
  std::vector<KOVStepXMLNode*> _nodes;
  std::vector<Slot> _slots;
  size_t _filled = 0;
  std::vector<std::unique_ptr<unsigned char[]>> _roomBlocks;
  unsigned char* _roomAt = nullptr;
  size_t _roomLeft = 0;
  void* _freeRooms[13] = {};  // by the room's power of two, up to kLargestPooledRoom
  // Interned texts are few and asked for at every element and every walk step: an open-addressing table of its
  // own, with no division and no node per entry.
  struct TextSlot {
    std::uint32_t hash = 0;
    const KOVDXUnicodeString* text = nullptr;
  };
  const TextSlot* FindTextSlot(std::string_view text, std::uint32_t hash) const;
  std::deque<KOVDXUnicodeString> _texts;
  const KOVDXUnicodeString* _empty = nullptr;
  std::vector<TextSlot> _textSlots;
};
