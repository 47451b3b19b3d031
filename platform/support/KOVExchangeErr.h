// KOVExchangeErr: the exchange error channel, user messages by catalogue key or as free text.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "KOVExport.h"
#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVExchangeErr {
 public:
  // Severities of the messages.
  static constexpr int kError = 0;
  static constexpr int kWarning = 1;
  static constexpr int kInformation = 2;

  struct Message {
    std::string key;        // empty for a free text
    std::string catalogue;  // empty for a free text
    std::vector<std::string> parameters;
    int severity = kError;
    int kind = -1;     // the message kind a free text was given with; -1 for plain text and keyed messages
    std::string text;  // the catalogue text with its parameters, or the free text
  };

  // A message by key of a catalogue, with its parameters.
  HRESULT PutMsg(const KOVUnicodeString& key, const KOVUnicodeString& catalogue, int severity = kError,
                 const std::vector<KOVUnicodeString>& parameters = {});
  // A message by key with one parameter.
  HRESULT PutMsgPars(const KOVUnicodeString& parameter, const KOVUnicodeString& key, const KOVUnicodeString& catalogue,
                     int severity = kError);
  // A free text with a message kind and a severity.
  HRESULT PutUnicodeMessage(const KOVUnicodeString& text, int kind, int severity);
  // A free text alone (information).
  HRESULT PutText(const KOVUnicodeString& text);

  // The level of detail the host asked for: 2 or more adds diagnostic counts.
  int GetCurLevel() const;
  void SetCurLevel(int level);

  std::vector<Message> GetMessages() const;
  bool HasKey(const std::string& key) const;
  void Clear();

 private:
  HRESULT Put(Message message);
  mutable std::mutex _mutex;
  std::vector<Message> _messages;
  int _level = 0;
};

// The error channel of the process, or null while it is switched off.
KOV_EXPORT KOVExchangeErr* GetExchangeErr();
// Test and host hooks: switch the channel off (GetExchangeErr answers null) or on, and empty it.
KOV_EXPORT void KOVSetExchangeErrActive(bool active);
KOV_EXPORT void KOVResetExchangeErr();
