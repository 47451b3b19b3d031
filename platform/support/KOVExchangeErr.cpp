// Error channel kept in memory; texts come from the message catalogues of the host.
#include "KOVExchangeErr.h"

#include "KOVMsgCatalog.h"

namespace {
// Severities outside 0..2 are kept as errors so nothing is shown lighter than it may be.
int CheckedSeverity(int severity) {
  // Relies on kError being the lowest severity and kInformation the highest; a value such as 7
  // becomes kError.
  return severity >= KOVExchangeErr::kError && severity <= KOVExchangeErr::kInformation ? severity
                                                                                         : KOVExchangeErr::kError;
}
}  // namespace

HRESULT KOVExchangeErr::PutMsg(const KOVUnicodeString& key, const KOVUnicodeString& catalogue, int severity,
                               const std::vector<KOVUnicodeString>& parameters) {
  // Rejected before anything is stored, so a null key leaves no entry.
  if (key.IsNull()) return E_INVALIDARG;
  Message m;
  m.key = key.str();
  m.catalogue = catalogue.str();
  for (const auto& p : parameters) m.parameters.push_back(p.str());
  m.severity = CheckedSeverity(severity);
  // The text is fixed now, while key, catalogue and parameters are kept beside it. This runs
  // before Put takes the mutex, so building a text does not hold up other threads.
  m.text = KOVMsgCatalog::BuildMessage(m.catalogue, m.key, m.parameters);
  return Put(std::move(m));
}

HRESULT KOVExchangeErr::PutMsgPars(const KOVUnicodeString& parameter, const KOVUnicodeString& key,
                                   const KOVUnicodeString& catalogue, int severity) {
  return PutMsg(key, catalogue, severity, {parameter});
}

// Stores the text as given, with no key or catalogue lookup, so HasKey cannot find it by a
// catalogue key.
HRESULT KOVExchangeErr::PutUnicodeMessage(const KOVUnicodeString& text, int kind, int severity) {
  Message m;
  m.kind = kind;
  m.severity = CheckedSeverity(severity);
  m.text = text.str();
  return Put(std::move(m));
}

HRESULT KOVExchangeErr::PutText(const KOVUnicodeString& text) {
  Message m;
  m.severity = kInformation;
  m.text = text.str();
  return Put(std::move(m));
}

// The level is only stored and returned; Put does not filter by it.
int KOVExchangeErr::GetCurLevel() const {
  std::lock_guard lock(_mutex);
  return _level;
}

void KOVExchangeErr::SetCurLevel(int level) {
  std::lock_guard lock(_mutex);
  _level = level;
}

// The Put methods all end here, so this is the one place that appends to the list.
HRESULT KOVExchangeErr::Put(Message message) {
  std::lock_guard lock(_mutex);
  _messages.push_back(std::move(message));
  return S_OK;
}

// Returns a copy, so the caller can walk it while other threads add messages.
std::vector<KOVExchangeErr::Message> KOVExchangeErr::GetMessages() const {
  std::lock_guard lock(_mutex);
  return _messages;
}

bool KOVExchangeErr::HasKey(const std::string& key) const {
  std::lock_guard lock(_mutex);
  for (const auto& m : _messages)
    if (m.key == key) return true;
  return false;
}

// Resets the level along with the messages.
void KOVExchangeErr::Clear() {
  std::lock_guard lock(_mutex);
  _messages.clear();
  _level = 0;
}

namespace {
std::mutex& ActiveMutex() {
  static std::mutex m;
  return m;
}
// Guarded by ActiveMutex. It decides only whether GetExchangeErr hands out the channel; messages
// already stored stay.
bool g_active = true;
KOVExchangeErr& TheChannel() {
  static auto* channel = new KOVExchangeErr;  // never destroyed: written from static destructors too
  return *channel;
}
}  // namespace

// Callers must test for null. A pointer obtained earlier stays valid after deactivation and still
// accepts messages.
KOVExchangeErr* GetExchangeErr() {
  std::lock_guard lock(ActiveMutex());
  return g_active ? &TheChannel() : nullptr;
}

void KOVSetExchangeErrActive(bool active) {
  std::lock_guard lock(ActiveMutex());
  g_active = active;
}

void KOVResetExchangeErr() {
  // Releases ActiveMutex before Clear takes the channel's own mutex, so the two are not held
  // together.
  KOVSetExchangeErrActive(true);
  TheChannel().Clear();
}
