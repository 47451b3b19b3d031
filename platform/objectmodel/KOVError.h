// The platform error object, thrown as a C++ exception, and the guarded block that catches it.
#pragma once
#include <exception>
#include <functional>
#include <string>

#include "KOVExport.h"

class KOV_EXPORT KOVError : public std::exception {
 public:
  explicit KOVError(std::string message = {}, std::string kind = "KOVError")
      : _message(std::move(message)), _kind(std::move(kind)) {}

  const char* what() const noexcept override { return _message.c_str(); }
  const std::string& GetMessage() const { return _message; }
  const std::string& GetKind() const { return _kind; }
  const char* GetFile() const { return _file; }
  int GetLine() const { return _line; }

  // Throws a copy of this error stamped with the place of the throw.
  [[noreturn]] void Throw(const char* file, int line) const;
  // Throws *error and deletes it: the caller handed over an object it allocated.
  [[noreturn]] static void ThrowSmartPtr(KOVError* error, const char* file, int line);

 private:
  std::string _message;
  std::string _kind;
  const char* _file = "";
  int _line = 0;
};

// Runs body; a KOVError escaping it goes to onError, and is thrown on when onError answers true.
// Answers true when body completed.
KOV_EXPORT bool KOVGuardedBlock(const std::function<void()>& body, const std::function<bool(KOVError&)>& onError);
