// Catalogue texts by (catalogue, key), filled by the host.
#include "KOVMsgCatalog.h"

#include <map>
#include <mutex>

namespace {
// Built on first use, so texts can be registered while static objects are still being constructed.
std::mutex& CatalogueMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::pair<std::string, std::string>, std::string>& Texts() {
  // Never deleted, so the map is still there when static destructors run.
  static auto* texts = new std::map<std::pair<std::string, std::string>, std::string>;
  return *texts;
}
}  // namespace

void KOVMsgCatalog::RegisterText(const std::string& catalogue, const std::string& key, const std::string& text) {
  std::lock_guard lock(CatalogueMutex());
  Texts()[{catalogue, key}] = text;
}

bool KOVMsgCatalog::HasText(const std::string& catalogue, const std::string& key) {
  std::lock_guard lock(CatalogueMutex());
  return Texts().count({catalogue, key}) != 0;
}

std::string KOVMsgCatalog::BuildMessage(const std::string& catalogue, const std::string& key,
                                        const std::vector<std::string>& parameters) {
  std::string text;
  {
    std::lock_guard lock(CatalogueMutex());
    auto it = Texts().find({catalogue, key});
    // Without a text the parameters are still shown: key "Bad" with "a" and "b" gives "Bad a b".
    if (it == Texts().end()) {
      text = key;
      for (const auto& p : parameters) text += " " + p;
      return text;
    }
    text = it->second;
  }
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // "/p2 of /p1" with "3" and "10" gives "10 of 3". A number beyond the parameters yields
    // nothing, "/p0" stays as written, and "/p12" is parameter 1 followed by "2". Inserted
    // parameters are not scanned again.
    if (text[i] == '/' && i + 2 < text.size() && text[i + 1] == 'p' && text[i + 2] >= '1' && text[i + 2] <= '9') {
      size_t index = static_cast<size_t>(text[i + 2] - '1');
      if (index < parameters.size()) out += parameters[index];
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

void KOVMsgCatalog::ClearTexts() {
  std::lock_guard lock(CatalogueMutex());
  Texts().clear();
}

std::string MyMsgCatalog(const char* catalogue, const char* key) {
  // Null becomes empty text because a std::string cannot be built from a null pointer.
  return KOVMsgCatalog::BuildMessage(catalogue ? catalogue : "", key ? key : "");
}
