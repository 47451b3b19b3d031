// KOVHostCreatedDocument: the document a stand-in conversion created; it holds the record of what was received.
#pragma once
#include <memory>

#include "KOVBaseUnknown.h"
#include "KOVHostRecord.h"

class KOVHostCreatedDocument : public KOVBaseUnknown {
 public:
  explicit KOVHostCreatedDocument(std::shared_ptr<KOVHostRecord> record) : _record(std::move(record)) {}
  std::shared_ptr<KOVHostRecord> GetRecord() const { return _record; }

 private:
  std::shared_ptr<KOVHostRecord> _record;
};
